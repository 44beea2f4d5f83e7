#pragma once
// SimpleStateBehavior: placed on a state of the animation state machine that a
// trigger leads to; reports to the object's SimpleAnimController when that
// state is entered (the animation began) and, once per entry, when it ends:
// at the first update at the end of its first cycle, or when it is left
// early, or when CompleteAnimation is called (bound from editor data).
//
// Controllers name it by type with the trigger's name:
//     "behaviours": [{"type": "SimpleStateBehavior", "animationTrigger": "AnimateIn"}]
// once RegisterType() has run (the app's start-up calls it).

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Object.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"

namespace Quorvel::Common::Components {

class SimpleAnimController;

class SimpleStateBehavior : public Engine::StateMachineBehaviour {
public:
    static constexpr float EPSILON = 0.0001f;
    static constexpr float TOTAL_NORMALIZED_TIME = 1.0f;

    // Registers the type "SimpleStateBehavior" with the animation layer; its
    // setting "animationTrigger" is a trigger's name (or its number).
    static void RegisterType();

    AnimationTriggers animationTrigger = AnimationTriggers::Default;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
    void CompleteAnimation(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                           int layerIndex);

private:
    void ReportComplete();

    Engine::Ref<SimpleAnimController> animController;
    bool currentCycleComplete = false;
};

}  // namespace Quorvel::Common::Components
