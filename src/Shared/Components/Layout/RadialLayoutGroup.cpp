/*
 * Spreads child rectangles along an arc and watches for changes that call for a new spread.
 * SetDirty computes the step and has Arrange place the children, which also records the child
 * count and size that Update compares each frame.
 */
#include "src/Shared/Components/Layout/RadialLayoutGroup.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Components {

void RadialLayoutGroup::SetDirty() {
    // Writes made while inactive are only stored, and OnEnable applies them later.
    if (!IsActiveAndEnabled()) return;
    const int children = GetTransform().ChildCount();
    const int steps = children - (Alignment == ChildAlignment::Justified ? 1 : 0);
    // Without a step to take (no child, or one justified child) nothing is
    // spread: the step is 0.
    Padding = steps > 0 ? (endAngle - startAngle) / static_cast<float>(steps) : 0.0f;
    Arrange();
    if (auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>())
        Engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void RadialLayoutGroup::Arrange() {
    auto& t = GetTransform();
    arrangedChildren = t.ChildCount();
    if (auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>()) arrangedSize = rect->Size();
    // Four children over 0 to 360 get a step of 90 and sit at 90, 0, -90 and -180 degrees: top,
    // right, bottom, left.
    float a = 90 - offset - startAngle;
    constexpr float kDegToRad = 0.017453292f;
    for (int i = 0; i < t.ChildCount(); ++i) {
        auto* child = dynamic_cast<Engine::RectTransform*>(t.GetChild(i));
        if (!child) continue;
        child->SetPivot({0.5f, 0.5f});
        child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        child->SetAnchoredPosition(
            {std::cos(a * kDegToRad) * scale.x * Radius, std::sin(a * kDegToRad) * scale.y * Radius});
        // The child at 90 degrees stays upright, and the one at 0 is turned by -90.
        if (orientToCenter) child->SetLocalRotation(a - 90);
        a -= Padding;
    }
}

void RadialLayoutGroup::Update() {
    const auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (GetTransform().ChildCount() != arrangedChildren || (rect && rect->Size() != arrangedSize)) SetDirty();
}

}  // namespace Quorvel::Common::Components
