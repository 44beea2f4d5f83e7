/*
 * Pairs the tasks made for animator triggers with the start and end reports of the animations.
 * WaitForAnimationComplete fires a trigger, marks it as fired and keeps the task in waiting;
 * AnimationStartCallback later marks such tasks started, and AnimationCompleteCallback takes them
 * out and completes them. Both callbacks first check that the trigger was ever fired, then drop
 * ended tasks, and warn when no kept task or note explains the report. Looping animations are
 * plain bool parameters and have no task.
 */
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/TaskLog.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Components {
namespace {
const std::string& LoggerName() {
    // Built on first use and never deleted, so the name stays valid even while static objects are
    // being destroyed at exit.
    static const auto* name = new std::string(Utils::FullTypeName<SimpleAnimController>());
    return *name;
}
}  // namespace

Engine::Animator& SimpleAnimController::Animator() const {
    if (!myAnimator) throw QuorvelException("SimpleAnimController has no animator.");
    return *myAnimator;
}

Sequencing::FutureRef<SimpleAnimController::AnimationTriggerTask>
SimpleAnimController::WaitForAnimationComplete(AnimationTriggers trigger) {
    // Animator() throws before anything is recorded, so a controller without an animator neither
    // marks the trigger nor keeps a task.
    auto task = Sequencing::Tasks::Animation(Animator(), trigger);
    MarkFired(trigger);
    waiting.push_back({trigger, task});
    return task;
}

void SimpleAnimController::TriggerAnim(AnimationTriggers trigger) {
    WaitForAnimationComplete(trigger);
}

void SimpleAnimController::Reconnect() {
    Engine::Animator& animator = Animator();
    // A copy: the list belongs to the animator's controller.
    const std::vector<Engine::AnimatorControllerParameter> parameters = animator.Parameters();
    // Every bool and pending trigger is cleared before Reconnect is fired, so no loop or earlier
    // trigger is left set to compete with it. Parameters of other types keep their values.
    for (const auto& p : parameters) {
        if (p.type == Engine::AnimatorControllerParameterType::Bool) animator.SetBool(p.name, false);
        if (p.type == Engine::AnimatorControllerParameterType::Trigger) animator.ResetTrigger(p.name);
    }
    WaitForAnimationComplete(AnimationTriggers::Reconnect);
}

void SimpleAnimController::PlayLoopingAnim(AnimationBooleans boolTrigger) {
    Animator().SetBool(Engine::Animator::StringToHash(ToString(boolTrigger)), true);
}

void SimpleAnimController::StopLoopAnim(AnimationBooleans boolTrigger) {
    Animator().SetBool(Engine::Animator::StringToHash(ToString(boolTrigger)), false);
}

namespace {
// The bit of a trigger in the fired mask; -1 for a value that names no member.
int FiredBit(AnimationTriggers trigger) {
    const int bit = static_cast<int>(trigger) + 1;
    // Values from -1 to 62 get bits 0 to 63: Default (-1) gives bit 0 and ChoiceLocked (26) gives
    // bit 27. Anything outside that range gives -1, and callers must test for it before shifting.
    return bit >= 0 && bit < 64 ? bit : -1;
}
}  // namespace

bool SimpleAnimController::HasFired(AnimationTriggers trigger) const {
    const int bit = FiredBit(trigger);
    if (bit >= 0) return (firedMask >> bit) & 1u;
    return std::find(firedOthers.begin(), firedOthers.end(), trigger) != firedOthers.end();
}

void SimpleAnimController::MarkFired(AnimationTriggers trigger) {
    const int bit = FiredBit(trigger);
    if (bit >= 0) {
        firedMask |= std::uint64_t{1} << bit;
    } else if (!HasFired(trigger)) {
        firedOthers.push_back(trigger);
    }
}

// Must run before HasWaiting in both report callbacks; otherwise a cancelled task would still
// count as waiting and the report would be matched to it.
void SimpleAnimController::DropEnded() {
    std::erase_if(waiting, [this](const Waiting& w) {
        AnimationTriggerTask* t = w.task.Get();
        if (t && !t->HasEnded()) return false;
        // Its animation may still be playing, and will report as usual.
        if (const int bit = FiredBit(w.trigger); bit >= 0) endedMask |= std::uint64_t{1} << bit;
        return true;
    });
}

bool SimpleAnimController::EndedUnreported(AnimationTriggers trigger, bool consume) {
    const int bit = FiredBit(trigger);
    if (bit < 0 || !((endedMask >> bit) & 1u)) return false;
    // A start report leaves the note in place, so the end report that follows is expected too;
    // that end report clears it. The note is one bit per trigger, however many of its tasks were
    // dropped.
    if (consume) endedMask &= ~(std::uint64_t{1} << bit);
    return true;
}

bool SimpleAnimController::HasWaiting(AnimationTriggers trigger) const {
    return std::any_of(waiting.begin(), waiting.end(), [trigger](const Waiting& w) { return w.trigger == trigger; });
}

void SimpleAnimController::AnimationStartCallback(AnimationTriggers triggerLookup) {
    if (!HasFired(triggerLookup)) {
        Sequencing::TaskLog::Warn(
            LoggerName(), fmt::format("{} Animation began with trigger ({}) that did not have an associated "
                                      "animation",
                                      GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    DropEnded();
    if (!HasWaiting(triggerLookup)) {
        if (EndedUnreported(triggerLookup, false)) return;
        Sequencing::TaskLog::Warn(LoggerName(),
                                  fmt::format("{} Animation began but no currently running animation with "
                                              "passed in trigger ({}) was running.",
                                              GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    // A start callback may fire new triggers: work through a copy.
    auto tasks = std::move(callbackScratch);
    tasks.clear();
    for (const Waiting& w : waiting) {
        if (w.trigger == triggerLookup) tasks.push_back(w.task);
    }
    for (auto& ref : tasks) {
        AnimationTriggerTask* t = ref.Get();
        // The state is tested again for each task because an earlier task's start callback may
        // have cancelled this one. Tasks that have not yet fired their trigger, or are already in
        // progress, are passed over.
        if (t && !t->HasEnded() && t->Status() == AnimationTriggerTask::TaskStatus::TRIGGERED) {
            t->MarkAnimationStarted();
        }
    }
    tasks.clear();
    // A nested callback may have put its own buffer back meanwhile; the larger of the two is kept.
    if (tasks.capacity() > callbackScratch.capacity()) callbackScratch = std::move(tasks);
}

void SimpleAnimController::AnimationCompleteCallback(AnimationTriggers triggerLookup) {
    if (!HasFired(triggerLookup)) {
        Sequencing::TaskLog::Warn(
            LoggerName(),
            fmt::format("{} Animation finished with trigger ({}) that did not have an associated "
                        "animation",
                        GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    DropEnded();
    if (!HasWaiting(triggerLookup)) {
        if (EndedUnreported(triggerLookup, true)) return;
        Sequencing::TaskLog::Warn(LoggerName(),
                                  fmt::format("{} Animation finished but no currently running animation "
                                              "with passed in trigger ({}) was running.",
                                              GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    // Take the started tasks out first: completing one runs its callbacks,
    // which may fire the same trigger again.
    auto started = std::move(callbackScratch);
    started.clear();
    std::erase_if(waiting, [&](const Waiting& w) {
        if (w.trigger != triggerLookup) return false;
        AnimationTriggerTask* t = w.task.Get();
        // Suppose one task is IN_PROGRESS and a second, fired during the same animation, is still
        // TRIGGERED: this end report takes out and completes the first, while the second stays in
        // waiting for the next start report.
        if (t && t->Status() == AnimationTriggerTask::TaskStatus::IN_PROGRESS) {
            started.push_back(w.task);
            return true;
        }
        return false;
    });
    for (auto& ref : started) {
        if (AnimationTriggerTask* t = ref.Get()) t->MarkAnimationComplete();
    }
    started.clear();
    if (started.capacity() > callbackScratch.capacity()) callbackScratch = std::move(started);
}

std::string SimpleAnimController::GetUsefulObjectName() const {
    const Engine::GameObject& go = GetGameObject();
    if (go.Name() == "AnimMover" && go.Parent()) return go.Parent()->Name();
    return go.Name();
}

std::size_t SimpleAnimController::RunningCount(AnimationTriggers trigger) const {
    // Ended tasks can remain in waiting until the next report drops them, so they are filtered out
    // here rather than counted.
    return std::count_if(waiting.begin(), waiting.end(), [trigger](const Waiting& w) {
        if (w.trigger != trigger) return false;
        auto* t = w.task.Get();
        return t && !t->HasEnded();
    });
}

}  // namespace Quorvel::Common::Components
