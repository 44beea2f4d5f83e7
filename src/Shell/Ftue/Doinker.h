#pragma once
// Doinker: the guide's bouncing arrow. Init places it at its target, turns
// the arrow and lays a hit box over the target; a tap on the hit box is
// passed to the target as a pointer-down and a pointer-click (so the element
// acts as if tapped), then the step's callback runs. Every frame the arrow
// bounces between arrowStart and arrowEnd.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"

namespace Quorvel::Shell::Ftue {

class Doinker : public Common::Components::QuorvelComponent {
public:
    Engine::Ref<Engine::RectTransform> arrow;
    Engine::Ref<Common::Components::GraphicButton> hitBox;
    float bounceOffset = 1;
    float bounceSpeed = 1;
    Engine::Vector3 arrowStart{0, 0, 0};
    Engine::Vector3 arrowEnd{0, 0, 0};

    void Init(Engine::GameObject* target, float angle, Engine::Vector2 offset, bool usesOverlayCanvas,
              std::function<void()> completeCallback);

    // The target the hit box passes taps to (null once destroyed).
    Engine::GameObject* Target() const { return target.Get(); }
    // Sends a pointer-down and a pointer-click to `target`, each to the first
    // object from it up through its parents that takes it.
    static void PassTap(Engine::GameObject& target);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnHitBoxClicked();

    Engine::Ref<Engine::GameObject> target;
    std::function<void()> onComplete;
    Engine::Subscription clicked;
    bool startCaptured = false;
};

}  // namespace Quorvel::Shell::Ftue
