#include "src/Games/Scene/GamePieceAnimation.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

namespace Quorvel::Games::Common {
namespace {

// The designer's controller (assets/Animators/GamePiece.json; the header says
// what each state does), read once and kept by the engine's cache.
constexpr const char* kControllerKey = "Animators/GamePiece";

}  // namespace

Quorvel::Common::Components::SimpleAnimController* GamePieceAnimation::Attach(Engine::GameObject* mover,
                                                                              const char* controllerKey) {
    Quorvel::Common::Components::SimpleStateBehavior::RegisterType();
    auto* animator = mover->AddComponent<Engine::Animator>();
    animator->SetController(Engine::AnimatorController::Load(controllerKey ? controllerKey : kControllerKey));
    auto* bridge = mover->AddComponent<Quorvel::Common::Components::SimpleAnimController>();
    bridge->myAnimator = animator;
    return bridge;
}

}  // namespace Quorvel::Games::Common
