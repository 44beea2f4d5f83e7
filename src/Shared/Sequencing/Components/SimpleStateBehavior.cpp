#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"

namespace Quorvel::Common::Components {

void SimpleStateBehavior::OnStateEnter(Sequencing::IAnimator& animator, const Sequencing::AnimatorStateInfo&,
                                       int) {
    if (!animController) animController = animator.GetComponent<SimpleAnimController>();
    currentCycleComplete = false;
    if (animController) animController->AnimationStartCallback(animationTrigger);
}

void SimpleStateBehavior::OnStateUpdate(Sequencing::IAnimator&,
                                        const Sequencing::AnimatorStateInfo& stateInfo, int) {
    if (!currentCycleComplete && TOTAL_NORMALIZED_TIME - stateInfo.normalizedTime < EPSILON) ReportComplete();
}

void SimpleStateBehavior::OnStateExit(Sequencing::IAnimator&, const Sequencing::AnimatorStateInfo&, int) {
    if (!currentCycleComplete) ReportComplete();
}

void SimpleStateBehavior::CompleteAnimation(Sequencing::IAnimator&, const Sequencing::AnimatorStateInfo&,
                                            int) {
    ReportComplete();
}

void SimpleStateBehavior::ReportComplete() {
    currentCycleComplete = true;
    if (animController) animController->AnimationCompleteCallback(animationTrigger);
}

}  // namespace Quorvel::Common::Components
