#pragma once
// SimpleStateBehavior: placed on a state of the animation state machine that a
// trigger leads to; reports to the object's SimpleAnimController when that
// state is entered (the animation began) and, once per entry, when it ends:
// at the first update at the end of its first cycle, or when it is left
// early, or when CompleteAnimation is called (bound from editor data).

#include "engine/core/Object.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/StateMachineBehaviour.h"

namespace Quorvel::Common::Components {

class SimpleAnimController;

class SimpleStateBehavior : public Sequencing::StateMachineBehaviour {
public:
    static constexpr float EPSILON = 0.0001f;
    static constexpr float TOTAL_NORMALIZED_TIME = 1.0f;

    AnimationTriggers animationTrigger = AnimationTriggers::Default;

    void OnStateEnter(Sequencing::IAnimator& animator, const Sequencing::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(Sequencing::IAnimator& animator, const Sequencing::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void OnStateExit(Sequencing::IAnimator& animator, const Sequencing::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
    void CompleteAnimation(Sequencing::IAnimator& animator, const Sequencing::AnimatorStateInfo& stateInfo,
                           int layerIndex);

private:
    void ReportComplete();

    Engine::Ref<SimpleAnimController> animController;
    bool currentCycleComplete = false;
};

}  // namespace Quorvel::Common::Components
