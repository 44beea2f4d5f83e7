/*
 * Switches a button between its two lock looks and resizes it around whichever content it shows.
 * SetLocked plays the designer's builders in place of the base class's gradient tween, while
 * SetReplacementContent keeps its own resize in expandTween, so the two are started and stopped
 * separately. A new replacement stops the running resize and goes on from the size reached.
 */
#include "src/Shell/Tower/ExpandableGraphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Shell::Tower {

using Common::Sequencing::FutureRef;
using Common::Sequencing::Tasks;

void ExpandableGraphic::Awake() {
    LockableGraphic::Awake();
    if (Foreground) foregroundGraphic = Foreground->GetGameObject().GetComponent<Engine::Image>();
}

void ExpandableGraphic::OnDestroy() {
    // Stopped before the listeners are cleared, since a step of the tween raises OnSizeChanged.
    if (expandTween.IsAlive()) expandTween->Kill();
    OnSizeChanged.Clear();
    LockableGraphic::OnDestroy();
}

std::string ExpandableGraphic::Text() const {
    return TextField ? TextField->GetText() : std::string();
}

void ExpandableGraphic::SetText(const std::string& value) {
    if (TextField) TextField->SetText(value);
}

void ExpandableGraphic::SetLocked(bool value, bool immediate) {
    // The flag changes before any animation, so an ExpandableButton refuses or takes clicks from
    // this moment on.
    locked = value;
    auto& builder = value ? DeactivationTween : ActivationTween;
    if (immediate) {
        builder.Immediate();
        return;
    }
    if (!value && ActivationEffect) ActivationEffect->SetActive(true);
    if (auto* sound = Common::SoundManager::Instance.Get())
        sound->PlaySingle(value ? deactivatedSFX : activatedSFX);
    builder.Run();
}

FutureRef<> ExpandableGraphic::SetReplacementContent(Engine::RectTransform* replacement, bool reparent) {
    const float finalMultiplier = replacement ? 2.0f : 3.0f;
    Engine::Vector2 target{0, 0};
    // With neither a replacement nor a TextField the target stays 0 by 0 and the button shrinks to
    // nothing.
    if (!replacement) {
        if (TextField) {
            TextField->GetGameObject().SetActive(true);
            target = TextField->GetRectTransform().SizeDelta();
        }
    } else {
        if (TextField) TextField->GetGameObject().SetActive(false);
        if (reparent) replacement->GetGameObject().SetParent(&GetGameObject());
        replacement->GetGameObject().SetActive(true);
        target = replacement->SizeDelta();
    }
    auto& rect = GetRectTransform();
    // Start values are taken from the live look, so a swap in mid-resize doesn't jump. From a
    // width of 200 to 300, k = 0.5 gives 250.
    const Engine::Vector2 startSize = rect.SizeDelta();
    const float startMultiplier = PixelsPerUnit();
    const float startWidth = layoutElement ? layoutElement->PreferredWidth() : startSize.x;
    content = replacement;
    if (expandTween.IsAlive()) expandTween->Kill();
    Engine::Ref<ExpandableGraphic> self(this);
    expandTween = Tasks::Tween(self, ExpandDuration, [=](Engine::Ref<ExpandableGraphic>& g, float t) {
                      const float k = t < 0 ? 0 : t > 1 ? 1 : t;
                      const float m = startMultiplier + (finalMultiplier - startMultiplier) * t;
                      if (g->foregroundGraphic) g->foregroundGraphic->SetPixelsPerUnit(m);
                      g->SetPixelsPerUnit(m);
                      const Engine::Vector2 size = startSize + (target - startSize) * k;
                      g->GetRectTransform().SetSizeDelta(size);
                      if (g->layoutElement) {
                          const float w = startWidth + (target.x - startWidth) * t;
                          // Minimum and preferred size are set alike, so a layout group has no
                          // smaller size to squeeze the button down to.
                          g->layoutElement->SetMinWidth(w);
                          g->layoutElement->SetPreferredWidth(w);
                          g->layoutElement->SetMinHeight(size.y);
                          g->layoutElement->SetPreferredHeight(size.y);
                      }
                      // Raised last, so a listener reads the new rectangle and layout sizes of
                      // this step.
                      g->OnSizeChanged.Invoke();
                  })->SetEase(Common::Utils::EaseType::QuadEaseOut);
    return expandTween;
}

}  // namespace Quorvel::Shell::Tower
