#include "src/Games/Scene/GamePieceAnimation.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

namespace Quorvel::Games::Common {
namespace {

// Made by hand from a table of states; see the header for what each does.
constexpr const char* kController =
    R"({"parameters":[{"name":"AnimateIn","type":"trigger"},{"name":"AnimateOut","type":"trigger"},{"name":"Pressed","type":"trigger"},{"name":"Activate","type":"trigger"},{"name":"Deactivate","type":"trigger"},{"name":"Reconnect","type":"trigger"},{"name":"PreEnact","type":"trigger"},{"name":"Enact","type":"trigger"},{"name":"WaitChoice","type":"bool"},{"name":"WaitReveal","type":"bool"}],"defaultState":"Hidden","clips":{"In":{"length":0.25,"curves":[{"path":"","component":"Transform","property":"localScale","keys":[{"time":0,"value":[0,0,1]},{"time":0.25,"value":[1,1,1]}]}]},"Out":{"length":0.25,"curves":[{"path":"","component":"Transform","property":"localScale","keys":[{"time":0,"value":[1,1,1]},{"time":0.25,"value":[0,0,1]}]}]},"Pulse":{"length":0.2,"curves":[{"path":"","component":"Transform","property":"localScale","keys":[{"time":0,"value":[1,1,1]},{"time":0.1,"value":[0.85,0.85,1]},{"time":0.2,"value":[1,1,1]}]}]},"Pop":{"length":0.2,"curves":[{"path":"","component":"Transform","property":"localScale","keys":[{"time":0,"value":[1,1,1]},{"time":0.1,"value":[1.15,1.15,1]},{"time":0.2,"value":[1,1,1]}]}]},"Throb":{"length":0.6,"loop":true,"curves":[{"path":"","component":"Transform","property":"localScale","keys":[{"time":0,"value":[1,1,1]},{"time":0.3,"value":[1.12,1.12,1]},{"time":0.6,"value":[1,1,1]}]}]},"Snap":{"length":0.02}},"states":[{"name":"Hidden"},{"name":"Shown"},{"name":"In","clip":"In","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"AnimateIn"}]},{"name":"Out","clip":"Out","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"AnimateOut"}]},{"name":"Pressed","clip":"Pulse","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"Pressed"}]},{"name":"Activate","clip":"Pop","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"Activate"}]},{"name":"Deactivate","clip":"Pulse","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"Deactivate"}]},{"name":"PreEnact","clip":"Pop","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"PreEnact"}]},{"name":"Enact","clip":"Pop","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"Enact"}]},{"name":"Reconnect","clip":"Snap","behaviours":[{"type":"SimpleStateBehavior","animationTrigger":"Reconnect"}]},{"name":"WaitChoice","clip":"Throb"},{"name":"WaitReveal","clip":"Throb"}],"transitions":[{"anyState":true,"to":"In","conditions":[{"parameter":"AnimateIn","mode":"if"}]},{"anyState":true,"to":"Out","conditions":[{"parameter":"AnimateOut","mode":"if"}]},{"anyState":true,"to":"Pressed","conditions":[{"parameter":"Pressed","mode":"if"}]},{"anyState":true,"to":"Activate","conditions":[{"parameter":"Activate","mode":"if"}]},{"anyState":true,"to":"Deactivate","conditions":[{"parameter":"Deactivate","mode":"if"}]},{"anyState":true,"to":"PreEnact","conditions":[{"parameter":"PreEnact","mode":"if"}]},{"anyState":true,"to":"Enact","conditions":[{"parameter":"Enact","mode":"if"}]},{"anyState":true,"to":"Reconnect","conditions":[{"parameter":"Reconnect","mode":"if"}]},{"from":"In","to":"Shown","hasExitTime":true,"exitTime":1},{"from":"Pressed","to":"Shown","hasExitTime":true,"exitTime":1},{"from":"Activate","to":"Shown","hasExitTime":true,"exitTime":1},{"from":"Deactivate","to":"Shown","hasExitTime":true,"exitTime":1},{"from":"PreEnact","to":"Shown","hasExitTime":true,"exitTime":1},{"from":"Enact","to":"Shown","hasExitTime":true,"exitTime":1},{"from":"Out","to":"Hidden","hasExitTime":true,"exitTime":1},{"from":"Reconnect","to":"Hidden","hasExitTime":true,"exitTime":1},{"from":"Shown","to":"WaitChoice","conditions":[{"parameter":"WaitChoice","mode":"if"}]},{"from":"WaitChoice","to":"Shown","conditions":[{"parameter":"WaitChoice","mode":"ifNot"}]},{"from":"Shown","to":"WaitReveal","conditions":[{"parameter":"WaitReveal","mode":"if"}]},{"from":"WaitReveal","to":"Shown","conditions":[{"parameter":"WaitReveal","mode":"ifNot"}]}]})";

const std::shared_ptr<const Engine::AnimatorController>& Controller() {
    static const auto* controller = new std::shared_ptr<const Engine::AnimatorController>(
        std::make_shared<const Engine::AnimatorController>(
            Engine::AnimatorController::FromJson(kController)));
    return *controller;
}

}  // namespace

Quorvel::Common::Components::SimpleAnimController* GamePieceAnimation::Attach(Engine::GameObject* mover) {
    Quorvel::Common::Components::SimpleStateBehavior::RegisterType();
    auto* animator = mover->AddComponent<Engine::Animator>();
    animator->SetController(Controller());
    auto* bridge = mover->AddComponent<Quorvel::Common::Components::SimpleAnimController>();
    bridge->myAnimator = animator;
    return bridge;
}

}  // namespace Quorvel::Games::Common
