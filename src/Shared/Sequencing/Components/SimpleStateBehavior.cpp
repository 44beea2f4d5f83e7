#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

#include <boost/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"

namespace Quorvel::Common::Components {

void SimpleStateBehavior::RegisterType() {
    if (StateMachineBehaviour::IsRegistered("SimpleStateBehavior")) return;
    StateMachineBehaviour::Register("SimpleStateBehavior", [](const boost::json::object& settings) {
        auto behaviour = std::make_unique<SimpleStateBehavior>();
        if (const auto* v = settings.if_contains("animationTrigger")) {
            if (v->is_string()) {
                if (!TryParse(std::string_view(v->as_string()), behaviour->animationTrigger)) {
                    Engine::Log::Warning("SimpleStateBehavior: unknown trigger \"" +
                                         std::string(v->as_string()) + "\"");
                }
            } else if (v->is_int64()) {
                behaviour->animationTrigger = static_cast<AnimationTriggers>(v->as_int64());
            }
        }
        return behaviour;
    });
}

void SimpleStateBehavior::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (!animController) animController = animator.GetComponent<SimpleAnimController>();
    currentCycleComplete = false;
    if (animController) animController->AnimationStartCallback(animationTrigger);
}

void SimpleStateBehavior::OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo& stateInfo, int) {
    if (!currentCycleComplete && TOTAL_NORMALIZED_TIME - stateInfo.normalizedTime < EPSILON) ReportComplete();
}

void SimpleStateBehavior::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    if (!currentCycleComplete) ReportComplete();
}

void SimpleStateBehavior::CompleteAnimation(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    ReportComplete();
}

void SimpleStateBehavior::ReportComplete() {
    currentCycleComplete = true;
    if (animController) animController->AnimationCompleteCallback(animationTrigger);
}

}  // namespace Quorvel::Common::Components
