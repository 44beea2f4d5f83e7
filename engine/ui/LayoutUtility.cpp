/*
 * Answers size queries by scanning the components on the rectangle's object, with a small getter
 * choosing the property to compare. Minimum, preferred and flexible sizes share one selection
 * routine and fall back to 0. Nothing is cached, so a result reflects the elements' values at the
 * time of the call.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

namespace Engine {
namespace {

// Disabled components and negative values do not compete, so a priority 1 element returning -1
// leaves the choice to priority 0 elements; if those give 40 and 60, the result is 60.
template <typename F>
float Property(const RectTransform& rect, F get, float fallback) {
    float best = fallback;
    int bestPriority = -(1 << 30);
    for (auto& c : rect.GetGameObject().Components()) {
        auto* e = ComponentCast<ILayoutElement>(c.get());
        if (!e || !c->Enabled()) continue;
        int priority = e->LayoutPriority();
        if (priority < bestPriority) continue;
        float v = get(*e);
        if (v < 0) continue;
        // A higher priority replaces the best value even when smaller: 80 at priority 0 loses to
        // 30 at priority 1.
        if (priority > bestPriority) {
            best = v;
            bestPriority = priority;
        } else if (v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : Property(
                           rect, [](ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float pref = axis == 0 ? Property(
                                 rect, [](ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                           : Property(
                                 rect, [](ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // The two sizes may come from different elements, so a preferred 50 with a minimum of 80
    // yields 80.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : Property(
                           rect, [](ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// One enabled element with the flag is enough, whatever its priority.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (auto& c : rect.GetGameObject().Components()) {
        auto* le = ComponentCast<LayoutElement>(c.get());
        if (le && le->Enabled() && le->IgnoreLayout()) return true;
    }
    return false;
}

}  // namespace Engine
