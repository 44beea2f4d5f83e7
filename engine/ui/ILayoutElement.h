#pragma once
// Layout interfaces, as the layout system reads them. A component that has
// a natural size (a text, an image, a layout group, a LayoutElement)
// implements ILayoutElement; one that sets rectangles implements
// ILayoutController: groups set their children, self controllers (the
// content size fitter) their own rectangle. Sizes below 0 mean "no opinion".

namespace Engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes of an axis are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers size their own rectangle and run before groups.
    virtual bool IsSelfController() const { return false; }
};

}  // namespace Engine
