/*
 * Moves a switch by reading the knob's and track's present state, fixing an end state and blending
 * between the two. SetSelected records the flag and picks the end; Transition captures both states
 * in one closure, which is either run once at progress 1 or handed to a tween.
 */
#include "src/Shared/Components/Buttons/ToggleButton.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

void ToggleButton::SetSelected(bool value, bool force) {
    // Selected starts as false, so a first call with false has to be forced if it is to place the
    // knob.
    if (value == Selected && !force) return;
    Selected = value;
    // Padding insets the knob from the end it rests at: with Padding 5, x is -5 from the right
    // anchor or 5 from the left one.
    if (value)
        Transition(1, static_cast<float>(-Padding), SelectedColor, force);
    else
        Transition(0, static_cast<float>(Padding), DeselectedColor, force);
}

void ToggleButton::Transition(float anchor, float position, Engine::Color32 color, bool immediate) {
    if (!Target) return;
    auto* knob = Target->GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (!knob) return;
    struct Values {
        Engine::Vector2 anchorMin, anchorMax, pivot, position;
        Engine::Color background;
    };
    const Values start{knob->AnchorMin(), knob->AnchorMax(), knob->Pivot(), knob->AnchoredPosition(),
                       BackgroundElement ? BackgroundElement->GetColor() : Engine::Color::White()};
    // Only x changes; each y is copied from the start state, so the knob keeps its vertical
    // layout.
    const Values end{{anchor, start.anchorMin.y},
                     {anchor, start.anchorMax.y},
                     {anchor, start.pivot.y},
                     {position, start.position.y},
                     color.ToColor()};
    // The knob or track may be destroyed while the tween runs, so the closure holds Refs and tests
    // them on each tick.
    Engine::Ref<Engine::RectTransform> knobRef = knob;
    Engine::Ref<Engine::Graphic> background = BackgroundElement;
    auto apply = [start, end, knobRef, background](float p) {
        p = std::clamp(p, 0.0f, 1.0f);
        if (auto* k = knobRef.Get()) {
            k->SetAnchors(Engine::Vector2::LerpUnclamped(start.anchorMin, end.anchorMin, p),
                          Engine::Vector2::LerpUnclamped(start.anchorMax, end.anchorMax, p));
            k->SetPivot(Engine::Vector2::LerpUnclamped(start.pivot, end.pivot, p));
            k->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(start.position, end.position, p));
        }
        if (auto* b = background.Get()) b->SetColor(Engine::Color::Lerp(start.background, end.background, p));
    };
    if (immediate) {
        apply(1);
        return;
    }
    Sequencing::Tasks::Tween<Engine::Ref<ToggleButton>>(
        Engine::Ref<ToggleButton>(this), TransitionDuration,
        [apply](Engine::Ref<ToggleButton>&, float p) { apply(p); });
}

}  // namespace Quorvel::Common::Components
