/*
 * Plays the claw's opening and closing animations and chains its exit, handing back a future each
 * time so that callers can sequence it with other motion. Without an animation controller the
 * result is an empty tween, which callers can chain just the same.
 */
#include "src/Games/Jabberlow/Game/Claw.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/ChainMethodTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::ShootingGallery {

using Quorvel::Common::Sequencing::Tasks;

Claw::FutureRef<> Claw::OpenClaw() {
    if (!myAnimationController) return Tasks::EmptyTween();
    return myAnimationController->WaitForAnimationComplete(openClaw);
}

Claw::FutureRef<> Claw::CloseClaw() {
    if (!myAnimationController) return Tasks::EmptyTween();
    return myAnimationController->WaitForAnimationComplete(closeClaw);
}

Claw::FutureRef<> Claw::MoveClawOffscreen(Engine::Vector3 offscreenPosition, float moveOffScreenTime) {
    Engine::Ref<Claw> self(this);
    // Closing is the second step of the chain, so it follows the move. Both steps check the
    // reference because they can run after this call has returned, when the claw may be gone.
    return Tasks::Chain({[self, offscreenPosition, moveOffScreenTime]() -> FutureRef<> {
                             if (!self) return Tasks::EmptyTween();
                             return Tasks::MoveTo(self->GetGameObject().GetTransform(), offscreenPosition,
                                                  moveOffScreenTime);
                         },
                         [self]() -> FutureRef<> { return self ? self->CloseClaw() : Tasks::EmptyTween(); }});
}

}  // namespace Quorvel::Games::ShootingGallery
