/*
 * Declares the claw component that a prize stack drives through futures for opening, closing and
 * leaving, with instant counterparts for setup and for restoring a match.
 */
#pragma once
// Claw: the gripper over one prize stack. It opens to drop the stack's
// tokens, then rises off the board and closes.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::ShootingGallery {

class Claw : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimationController;
    // The two triggers must suit the controller's animations, as OpenClaw and CloseClaw wait for
    // these to complete.
    Quorvel::Common::AnimationTriggers openClaw = Quorvel::Common::AnimationTriggers::Activate;
    Quorvel::Common::AnimationTriggers closeClaw = Quorvel::Common::AnimationTriggers::Deactivate;

    // Starts the closing animation and drops its future, so setup doesn't wait for it.
    void Init() { CloseClaw(); }
    FutureRef<> OpenClaw();
    FutureRef<> CloseClaw();
    void Reconnect() {
        if (myAnimationController) myAnimationController->Reconnect();
    }
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    FutureRef<> MoveClawOffscreen(Engine::Vector3 offscreenPosition, float moveOffScreenTime);
    // Jumps to the given place at once, with no tween and no closing animation, unlike
    // MoveClawOffscreen.
    void PlaceClawOffscreen(Engine::Vector3 offscreenPosition) {
        GetGameObject().GetTransform().SetPosition(offscreenPosition);
    }

protected:
    // Motion comes from tweens and animations, so no per-frame update is asked for.
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::ShootingGallery
