#pragma once
// Engine::HorizontalOrVerticalLayoutGroup: children in a row or a column
// with Spacing between them. ChildControlWidth/Height let the group set the
// children's sizes from their layout sizes (else it only places them);
// ChildForceExpandWidth/Height give every child a flexible share of spare
// room. Along the stacking axis children get min..preferred by how much room
// there is, plus their flexible share; across it they fill the inner size
// (up to preferred unless flexible).

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { Set(spacing_, s); }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildControlWidth(bool v) { Set(controlWidth_, v); }
    void SetChildControlHeight(bool v) { Set(controlHeight_, v); }
    void SetChildForceExpandWidth(bool v) { Set(expandWidth_, v); }
    void SetChildForceExpandHeight(bool v) { Set(expandHeight_, v); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
    float spacing_ = 0;
    bool controlWidth_ = true, controlHeight_ = true;
    bool expandWidth_ = true, expandHeight_ = true;
};

}  // namespace Engine
