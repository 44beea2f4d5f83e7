#pragma once
// Engine::LayoutElement: sizes set by hand for the layout system (min,
// preferred, flexible; -1 leaves the property to other elements), a
// priority over the object's other layout elements, and IgnoreLayout to be
// left out of the parent group's arrangement.

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class LayoutElement : public Component, public ILayoutElement {
public:
    float MinWidth() const override { return minWidth_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return priority_; }
    bool IgnoreLayout() const { return ignoreLayout_; }

    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    void SetLayoutPriority(int p);
    void SetIgnoreLayout(bool v);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    bool WantsUpdate() const override { return false; }
    void SetDirty();

private:
    void Set(float& field, float v) {
        if (field == v) return;
        field = v;
        SetDirty();
    }
    float minWidth_ = -1, preferredWidth_ = -1, flexibleWidth_ = -1;
    float minHeight_ = -1, preferredHeight_ = -1, flexibleHeight_ = -1;
    int priority_ = 1;
    bool ignoreLayout_ = false;
};

}  // namespace Engine
