/*
 * Works out scroll positions by comparing rectangles in one common space. CalculateCenterPosition
 * maps both the target and the content into the viewport's local space through TransformBoundsTo,
 * then turns the distance between centres into a share of the scrollable length. It only computes;
 * the scroll area is left where it is.
 */
#include "src/Shared/Components/Layout/UIExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Quorvel::Common::Components {

Bounds2D UIExtensions::TransformBoundsTo(const Engine::RectTransform* source,
                                         const Engine::RectTransform& target) {
    if (!source) return {};
    Engine::Vector3 corners[4];
    source->GetWorldCorners(corners);
    Bounds2D b;
    for (int i = 0; i < 4; ++i) {
        const Engine::Vector2 p = target.WorldToLocal({corners[i].x, corners[i].y});
        // Starting from the first corner keeps the origin of the default box out of the result.
        if (i == 0) {
            b.min = b.max = p;
            continue;
        }
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

float UIExtensions::CalculateCenterPosition(Engine::ScrollRect& scrollRect,
                                            const Engine::RectTransform& target) {
    const Engine::RectTransform* view = scrollRect.Viewport();
    if (!view) view = scrollRect.GetGameObject().GetTransformAs<Engine::RectTransform>();
    const Engine::Rect v = view->GetRect();
    const Bounds2D b = TransformBoundsTo(&target, *view);
    const Engine::Vector2 d = v.Center() - b.Center();
    const Bounds2D k = TransformBoundsTo(scrollRect.Content(), *view);
    const bool horizontal = scrollRect.Horizontal();
    const float e = horizontal ? d.x : d.y;
    const float c = horizontal ? k.Size().x : k.Size().y;
    const float viewSize = horizontal ? v.width : v.height;
    const Engine::Vector2 position = scrollRect.NormalizedPosition();
    const float p = horizontal ? position.x : position.y;
    const float range = c - viewSize;
    if (std::abs(range) < 1e-4f) return 0;
    // With content 1000 and viewport 600 the range is 400; a target 100 right of centre gives e =
    // -100, so 0.5 becomes 0.75. Clamping stops targets near the ends from asking for a place past
    // them.
    return std::clamp(p - e / range, 0.0f, 1.0f);
}

}  // namespace Quorvel::Common::Components
