/*
 * Gathers the children a layout group arranges and turns distances from the left or top edge into
 * anchors and positions. Axis 0 is horizontal and axis 1 vertical. The horizontal calculation
 * refills the child list, which then stays as it is until the next one, so later steps of a pass
 * can reuse it. Each LateUpdate compares a hash of the size and children with the stored one and
 * queues a rebuild when they differ.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

void LayoutGroup::SetPadding(RectOffset p) {
    Set(padding_, p);
}
void LayoutGroup::SetChildAlignment(TextAnchor a) {
    Set(alignment_, a);
}

void LayoutGroup::SetDirty() {
    if (auto* rt = GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (auto& child : GetGameObject().Children()) {
        if (!child->ActiveInHierarchy() || child->IsPendingDestroy()) continue;
        auto* rt = child->GetTransformAs<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(alignment_);
    // Reads the enum as three rows of three, so its order matters: value 5 gives column 2, or 1.0,
    // and row 1, or 0.5.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    Vector2 size = GetRectTransform().Size();
    float available = axis == 0 ? size.x : size.y;
    float surplus = available - required;
    // Size 100, paddings of 10 and 60 required leave a surplus of 20; centred, the start is 10 +
    // 10 = 20. A negative surplus is not clamped, so centred content spills over both ends.
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    Vector2 amin = child.AnchorMin(), amax = child.AnchorMax(), ap = child.AnchoredPosition();
    Vector2 sd = child.SizeDelta(), pv = child.Pivot();
    if (axis == 0) {
        amin.x = amax.x = 0;
        ap.x = pos + sd.x * pv.x;
    } else {
        amin.y = amax.y = 1;
        // Y points up, so distance from the top is negative: pos 10, height 20 and pivot 0.5 give
        // -20.
        ap.y = -pos - sd.y * (1 - pv.y);
    }
    child.SetAnchors(amin, amax);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

std::uint64_t LayoutGroup::Signature() const {
    // FNV-style mixing depends on order, so reordering siblings also changes the result.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    Vector2 size = GetRectTransform().Size();
    // Sizes count in truncated sixteenths of a unit: 100 and 100.05 both give 1600 and trigger no
    // rebuild.
    mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(size.x * 16)));
    mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(size.y * 16)));
    for (auto& child : GetGameObject().Children()) {
        mix(static_cast<std::uint64_t>(child->GetInstanceID()));
        mix(child->ActiveSelf() ? 1 : 2);
    }
    return h;
}

void LayoutGroup::LateUpdate() {
    auto sig = Signature();
    if (sig != signature_) {
        signature_ = sig;
        SetDirty();
    }
}

}  // namespace Engine
