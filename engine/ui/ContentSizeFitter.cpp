/*
 * Marks the layout for rebuild when a fit mode or the enabled state changes; the rebuild then
 * calls back into Fit once per axis, which writes the size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    horizontal_ = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    vertical_ = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    if (auto* rt = GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Axis 0 is horizontal, 1 vertical. An unconstrained axis returns before any write, so its size
// stays as others set it.
void ContentSizeFitter::Fit(int axis) {
    auto* rt = GetGameObject().GetTransformAs<RectTransform>();
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                          : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace Engine
