#pragma once
// AnimationTriggerTask: fires an animator trigger at its begin pass (LateUpdate
// segment) and then waits, with no routine of its own, until the animation
// bridge (SimpleAnimController) marks it started and then complete as the
// animation that the trigger started begins and ends. Its start callbacks run
// when it is marked started, not when it begins.

#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class AnimationTriggerTask final : public Future {
public:
    enum class TaskStatus { NOT_STARTED = 0, TRIGGERED = 1, IN_PROGRESS = 2 };

    AnimationTriggerTask() = default;

    void Init(Engine::Animator& animator, AnimationTriggers trigger);

    bool Runner(std::uint32_t step) override { return CompositeRunner(step); }
    void Begin() override;
    void Cleanup() override;

    void MarkAnimationStarted();
    void MarkAnimationComplete() { SetIsComplete(true); }
    FutureRef<AnimationTriggerTask> OnStarted(Callback onStart) {
        Future::OnStarted(std::move(onStart));
        return this;
    }
    FutureRef<AnimationTriggerTask> OnTrigger(Callback onTrigger) {
        this->onTrigger.push_back(std::move(onTrigger));
        return this;
    }

    TaskStatus Status() const { return status; }
    void SetStatus(TaskStatus value) { status = value; }
    int TriggerHash() const { return triggerHash; }
    std::string_view TypeName() const override { return "AnimationTriggerTask"; }

private:
    std::vector<Callback> onTrigger;
    Engine::Ref<Engine::Animator> animator;
    int triggerHash = 0;
    TaskStatus status = TaskStatus::NOT_STARTED;
};

}  // namespace Quorvel::Common::Sequencing
