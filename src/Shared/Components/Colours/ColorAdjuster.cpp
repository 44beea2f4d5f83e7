/*
 * Keeps the running and target colours of a fade in members: FadeColor fills them, and each tween
 * tick calls FadeStep, which moves the running colour and paints it on the whole list.
 */
#include "src/Shared/Components/Colours/ColorAdjuster.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Components {

void ColorAdjuster::SetColor(Engine::Color target) {
    for (auto& g : colorAdjustedGraphics) {
        if (auto* graphic = g.Get()) graphic->SetColor(target);
    }
}

void ColorAdjuster::FadeStep(float t) {
    // Blends from the last result, not from the start: going from 0 to 1, ticks at 0.25 and 0.5
    // give 0.25 and then 0.625.
    cachedCurrentColor = Engine::Color::LerpUnclamped(cachedCurrentColor, cachedTargetColor, t);
    SetColor(cachedCurrentColor);
}

Sequencing::FutureRef<> ColorAdjuster::FadeColor(Engine::Color target, float duration) {
    if (colorAdjustedGraphics.empty()) return Sequencing::Tasks::EmptyTween();
    cachedTargetColor = target;
    auto* first = colorAdjustedGraphics.front().Get();
    cachedCurrentColor = first ? first->GetColor() : Engine::Color::White();
    return Sequencing::Tasks::Tween<Engine::Ref<ColorAdjuster>>(
        Engine::Ref<ColorAdjuster>(this), duration, [](Engine::Ref<ColorAdjuster>& self, float t) {
            if (auto* adjuster = self.Get()) adjuster->FadeStep(t);
        });
}

}  // namespace Quorvel::Common::Components
