/*
 * Init stores the parameter with one value slot for each kind, Begin writes the slot that the type
 * selects and notes the state of layer 0, and MoveNext compares later states with that note.
 */
#include "src/Shared/Sequencing/SimpleAnimationTask.h"

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Sequencing {

void SimpleAnimationTask::Init(Engine::Animator& anim, Engine::AnimatorControllerParameterType type, int hash,
                               bool b, int i, float f) {
    Future::Init(Engine::Segment::LateUpdate);
    animator = &anim;
    parameterType = type;
    parameterHash = hash;
    boolValue = b;
    intValue = i;
    floatValue = f;
}

// Begin and MoveNext both reach the animator through here, so one destroyed while the task runs
// raises an exception instead of being dereferenced.
Engine::Animator& SimpleAnimationTask::Animator() const {
    if (!animator) throw QuorvelException("The animator of the animation task has been destroyed.");
    return *animator;
}

void SimpleAnimationTask::Begin() {
    Engine::Animator& a = Animator();
    switch (parameterType) {
        case Engine::AnimatorControllerParameterType::Float:
            a.SetFloat(parameterHash, floatValue);
            break;
        case Engine::AnimatorControllerParameterType::Int:
            a.SetInteger(parameterHash, intValue);
            break;
        case Engine::AnimatorControllerParameterType::Bool:
            a.SetBool(parameterHash, boolValue);
            break;
        case Engine::AnimatorControllerParameterType::Trigger:
            a.SetTrigger(parameterHash);
            break;
    }
    // Read after the parameter was set, so MoveNext measures a change from the state reported at
    // this moment.
    startingStateHash = a.GetCurrentAnimatorStateInfo(0).shortNameHash;
}

void SimpleAnimationTask::MoveNext() {
    Engine::AnimatorStateInfo state = Animator().GetCurrentAnimatorStateInfo(0);
    // Both tests are needed: a looping starting state may itself be past 1, and a new state at 0.4
    // has not yet played through.
    if (state.shortNameHash != startingStateHash && state.normalizedTime >= 1) SetIsComplete(true);
}

void SimpleAnimationTask::Cleanup() {
    Future::Cleanup();
    animator.Reset();
    boolValue = false;
    intValue = 0;
    floatValue = 0;
    parameterType = Engine::AnimatorControllerParameterType::Trigger;
    parameterHash = 0;
    startingStateHash = 0;
}

}  // namespace Quorvel::Common::Sequencing
