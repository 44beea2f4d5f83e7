/*
 * Init stores the animator and the hashed trigger name, Begin fires the trigger, and the Mark
 * methods then move the task on from outside.
 */
#include "src/Shared/Sequencing/AnimationTriggerTask.h"

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Sequencing {

void AnimationTriggerTask::Init(Engine::Animator& anim, AnimationTriggers trigger) {
    Future::Init(Engine::Segment::LateUpdate);
    animator = &anim;
    triggerHash = Engine::Animator::StringToHash(ToString(trigger));
}

void AnimationTriggerTask::Begin() {
    status = TaskStatus::TRIGGERED;
    if (!animator) throw QuorvelException("The animator of the animation trigger task has been destroyed.");
    animator->SetTrigger(triggerHash);
    // The callbacks run from a copy, since one of them may add another or lead to Cleanup, which
    // clears the member list during the loop.
    std::vector<Callback> callbacks = onTrigger;
    for (auto& cb : callbacks) cb();
}

void AnimationTriggerTask::MarkAnimationStarted() {
    status = TaskStatus::IN_PROGRESS;
    RunStartCallbacks();
}

void AnimationTriggerTask::Cleanup() {
    Future::Cleanup();
    onTrigger.clear();
    animator.Reset();
    status = TaskStatus::NOT_STARTED;
}

}  // namespace Quorvel::Common::Sequencing
