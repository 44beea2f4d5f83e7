#pragma once
// UIExtensions: UI geometry helpers. CalculateCenterPosition gives the
// normalized scroll position (0..1) on the scroll area's axis that brings
// a target's centre to the centre of the viewport; TransformBoundsTo gives
// a rectangle's axis-aligned bounds in another rectangle's local space.

#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Quorvel::Common::Components {

struct Bounds2D {
    Engine::Vector2 min, max;
    Engine::Vector2 Center() const { return (min + max) * 0.5f; }
    Engine::Vector2 Size() const { return max - min; }
};

class UIExtensions {
public:
    // The empty box at the origin when `source` is missing.
    static Bounds2D TransformBoundsTo(const Engine::RectTransform* source,
                                      const Engine::RectTransform& target);
    // When the content is as long as the viewport on the scrolling axis
    // there is nothing to scroll and one place to rest, which reads as 0
    // (a paged area's single page rests there, and a move to it settles a
    // content that was dragged off it).
    static float CalculateCenterPosition(Engine::ScrollRect& scrollRect, const Engine::RectTransform& target);
};

}  // namespace Quorvel::Common::Components
