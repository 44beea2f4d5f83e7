/*
 * Sizes a rectangle from its child's size times scale, remembering the last scale handled so that
 * unchanged frames do no work.
 */
#include "src/Shared/Components/Layout/ScaledContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quorvel::Common::Components {

void ScaledContentSizeFitter::LateUpdate() {
    auto* rect = GetGameObject().GetTransformAs<Engine::RectTransform>();
    if (!child || !rect) return;
    const Engine::Vector3 s = child->LocalScale();
    // The stored scale starts at zero, so the first non-zero scale counts as a change; a height of
    // 200 at 0.5 gives 100.
    if (s == previousScale) return;
    const Engine::Vector2 size = child->Size();
    if (fitDirection == FitDirection::Vertical)
        rect->SetSizeWithCurrentAnchors(Engine::RectAxis::Vertical, size.y * s.y);
    else
        rect->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, size.x * s.x);
    previousScale = s;
}

}  // namespace Quorvel::Common::Components
