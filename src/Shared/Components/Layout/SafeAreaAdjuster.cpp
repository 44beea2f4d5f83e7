/*
 * Turns the canvas's top and bottom insets into one-time layout changes. Start fetches the pair
 * once and hands both numbers to each routine, which uses the one it needs; FullScreen ignores
 * both and reads the screen itself. Routines without a target do nothing. The layout rebuild has
 * to follow the routines, since it works from the sizes and padding they leave behind.
 */
#include "src/Shared/Components/Layout/SafeAreaAdjuster.h"

#include <cmath>
#include <tuple>

#include "engine/scene/GameObject.h"
#include "engine/system/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Utils/ConversionUtils.h"

namespace Quorvel::Common::Components {

namespace SafeAreaRoutines {
namespace {
void GrowHeight(Engine::RectTransform* target, float inset) {
    if (!target) return;
    const float h = target->SizeDelta().y + inset;
    // The layout element's minimum gets the same grown height, so a parent layout group that
    // honours it does not shrink the rectangle back.
    if (auto* element = target->GetGameObject().GetComponent<Engine::LayoutElement>())
        element->SetMinHeight(h);
    target->SetSizeDelta({target->SizeDelta().x, h});
}
void Move(const std::vector<Engine::RectTransform*>& targets, float dy) {
    for (auto* t : targets) {
        if (t) t->SetAnchoredPosition(t->AnchoredPosition() + Engine::Vector2{0, dy});
    }
}
}  // namespace

void TopHeight::Run(float top, float) {
    GrowHeight(target, top);
}
void BottomHeight::Run(float, float bottom) {
    GrowHeight(target, bottom);
}
void TopPadding::Run(float top, float) {
    if (!target) return;
    auto padding = target->Padding();
    // Padding is in whole units, so the fraction is dropped: an inset of 47.8 adds 47.
    padding.top += static_cast<int>(std::trunc(top));
    target->SetPadding(padding);
}
void BottomPadding::Run(float, float bottom) {
    if (!target) return;
    auto padding = target->Padding();
    padding.bottom += static_cast<int>(std::trunc(bottom));
    target->SetPadding(padding);
}
void TopPosition::Run(float top, float) {
    Move(targets, -top);
}
void BottomPosition::Run(float, float bottom) {
    Move(targets, bottom);
}
void FullScreen::Run(float, float) {
    if (!target) return;
    const Engine::Rect safe = Engine::Screen::SafeArea();
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    if (w <= 0 || h <= 0) return;  // no screen to take fractions of
    // On a 1000 by 2000 screen with a full-width safe area starting at y 100 and 1800 high, the
    // anchors run from (0, 0.05) to (1, 0.95).
    target->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}
}  // namespace SafeAreaRoutines

void SafeAreaAdjuster::Start() {
    if (adjusted) return;
    adjusted = true;
    float top = 0, bottom = 0;
    // Without a canvas both insets stay 0, so the adding routines add nothing.
    if (Canvas) std::tie(top, bottom) = Utils::ConversionUtils::GetSafeOffset(*Canvas);
    for (auto& routine : safeAreaRoutines) {
        if (routine) routine->Run(top, bottom);
    }
    if (auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>())
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (DestroyAfterAdjustment) Engine::GameObject::Destroy(this);
}

}  // namespace Quorvel::Common::Components
