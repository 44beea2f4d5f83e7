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
    auto task = Sequencing::Tasks::Animation(Animator(), trigger);
    runningSequences[trigger].push_back(task);
    return task;
}

void SimpleAnimController::TriggerAnim(AnimationTriggers trigger) {
    WaitForAnimationComplete(trigger);
}

void SimpleAnimController::Reconnect() {
    Engine::Animator& animator = Animator();
    // A copy: the list belongs to the animator's controller.
    const std::vector<Engine::AnimatorControllerParameter> parameters = animator.Parameters();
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

void SimpleAnimController::DropEnded(std::vector<Sequencing::FutureRef<AnimationTriggerTask>>& list) {
    std::erase_if(list, [](const auto& ref) {
        AnimationTriggerTask* t = ref.Get();
        return !t || t->HasEnded();
    });
}

void SimpleAnimController::AnimationStartCallback(AnimationTriggers triggerLookup) {
    auto it = runningSequences.find(triggerLookup);
    if (it == runningSequences.end()) {
        Sequencing::TaskLog::Warn(
            LoggerName(), fmt::format("{} Animation began with trigger ({}) that did not have an associated "
                                      "animation",
                                      GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    DropEnded(it->second);
    if (it->second.empty()) {
        Sequencing::TaskLog::Warn(LoggerName(),
                                  fmt::format("{} Animation began but no currently running animation with "
                                              "passed in trigger ({}) was running.",
                                              GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    // A start callback may fire new triggers: work through a copy.
    auto tasks = std::move(callbackScratch);
    tasks.assign(it->second.begin(), it->second.end());
    for (auto& ref : tasks) {
        AnimationTriggerTask* t = ref.Get();
        if (t && !t->HasEnded() && t->Status() == AnimationTriggerTask::TaskStatus::TRIGGERED) {
            t->MarkAnimationStarted();
        }
    }
    tasks.clear();
    if (tasks.capacity() > callbackScratch.capacity()) callbackScratch = std::move(tasks);
}

void SimpleAnimController::AnimationCompleteCallback(AnimationTriggers triggerLookup) {
    auto it = runningSequences.find(triggerLookup);
    if (it == runningSequences.end()) {
        Sequencing::TaskLog::Warn(
            LoggerName(),
            fmt::format("{} Animation finished with trigger ({}) that did not have an associated "
                        "animation",
                        GetUsefulObjectName(), ToString(triggerLookup)));
        return;
    }
    DropEnded(it->second);
    if (it->second.empty()) {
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
    std::erase_if(it->second, [&](const auto& ref) {
        AnimationTriggerTask* t = ref.Get();
        if (t && t->Status() == AnimationTriggerTask::TaskStatus::IN_PROGRESS) {
            started.push_back(ref);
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
    auto it = runningSequences.find(trigger);
    if (it == runningSequences.end()) return 0;
    return std::count_if(it->second.begin(), it->second.end(), [](const auto& ref) {
        auto* t = ref.Get();
        return t && !t->HasEnded();
    });
}

}  // namespace Quorvel::Common::Components
