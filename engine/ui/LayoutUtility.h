#pragma once
// Engine::LayoutUtility reads a rectangle's layout sizes from the layout
// elements on its object: for each property the element with the highest
// priority that has an opinion (a value of 0 or more) wins; among equal
// priorities the largest value. Preferred sizes are at least the minimum.

#include "engine/ui/RectTransform.h"

namespace Engine {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
    static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
    // Whether a LayoutElement on the object asks layout groups to skip it.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace Engine
