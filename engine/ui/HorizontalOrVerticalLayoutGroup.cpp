/*
 * Sizes and places children stacked along one axis. CalcAlongAxis sums or compares the children's
 * sizes into group totals, and SetChildrenAlongAxis later divides the real size using those
 * totals, so it must run after the calculation for the same axis. Both read children through
 * GetChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with its present SizeDelta as both minimum and
    // preferred, so it neither shrinks nor grows.
    if (!controlSize) {
        min = axis == 0 ? child.SizeDelta().x : child.SizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the share to at least 1 and keeps a larger one, so a child with flexible 3 still gets
    // three times the room of a child with none.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    bool control = axis == 0 ? controlWidth_ : controlHeight_;
    bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the stack: the height of a row or the width of a column.
    // There the largest child decides; along the stack sizes add up.
    bool alongOther = isVertical != (axis == 1);
    for (auto* child : RectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOther) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOther && !RectChildren().empty()) {
        // The loop added a spacing after the last child too. Three children of 50 with spacing 10
        // and padding 20 come to 200 - 10 = 190.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Vector2 rectSize = GetRectTransform().Size();
    float size = axis == 0 ? rectSize.x : rectSize.y;
    bool control = axis == 0 ? controlWidth_ : controlHeight_;
    bool expand = axis == 0 ? expandWidth_ : expandHeight_;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOther = isVertical != (axis == 1);
    float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    if (alongOther) {
        float inner = size - padding;
        for (auto* child : RectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // With inner 80, minimum 20 and preferred 50, a child gets 50, or 80 when flexible.
            // The inner max keeps the upper bound from falling below the lower, which std::clamp
            // requires.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
                // The child keeps its own size and is aligned inside its slot: a child of 50 in a
                // slot of 80 at alignment 0.5 moves by 15.
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float pos = axis == 0 ? Padding().left : Padding().top;
    float flexMultiplier = 0;
    // Room beyond the preferred total either shifts the whole stack by the alignment, when no
    // child is flexible, or is shared out: 100 spare over a flexible total of 2 gives 50 per unit.
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0) {
            pos = GetStartOffset(axis, TotalPreferred(axis) - padding);
        } else if (TotalFlexible(axis) > 0) {
            flexMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise a size of 250 between 200 and 300 gives 0.5,
    // each child halfway from minimum to preferred. Below the minimum the factor stays 0 and the
    // children overflow.
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minMaxLerp = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    }
    for (auto* child : RectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot, not by the child's own size, so children that are not controlled
        // still keep their share of the room.
        pos += childSize + spacing_;
    }
}

}  // namespace Engine
