#pragma once
// ScaledContentSizeFitter: after each frame's updates, when the followed
// child's scale changed, sizes its own rectangle along FitDirection to the
// child's scaled height (vertical) or width (horizontal). A change of the
// child's size alone is not followed.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
}

namespace Quorvel::Common::Components {

class ScaledContentSizeFitter : public Engine::Component {
public:
    enum class FitDirection { Horizontal = 0, Vertical = 1 };
    Engine::RectTransform* child = nullptr;
    FitDirection fitDirection = FitDirection::Vertical;

protected:
    void LateUpdate() override;

private:
    Engine::Vector3 previousScale{0, 0, 0};
};

}  // namespace Quorvel::Common::Components
