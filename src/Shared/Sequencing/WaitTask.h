/*
 * Both forms keep their own clock: Init zeroes it for the new use, and MoveNext adds the frame
 * time before it tests for the end, so the frame of the first pass already counts.
 */
#pragma once
// WaitTask<> waits a number of seconds of frame time; WaitTask<TScopeRef>
// completes when its end condition, asked every pass with the scope object
// and the seconds waited, returns true.

#include <functional>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

template <typename TScopeRef>
using TaskEndCondition = Engine::InlineFunction<bool(TScopeRef& scopeObject, float elapsed)>;

template <typename TScopeRef = void>
class WaitTask;

template <>
class WaitTask<void> final : public Future {
public:
    WaitTask() = default;

    void Init(float seconds) {
        Future::Init(Engine::Segment::Update);
        Elapsed = 0;
        duration = seconds;
    }
    // Kept a second above the wait itself, so a long wait is not held to a fixed limit.
    float TimeExecutionLimit() const override { return duration + 1.0f; }
    void MoveNext() override {
        Elapsed += TaskRunner::FrameTime();
        // With frames of 0.2 s a wait of 0.5 s ends in the third pass, at 0.6; a wait of zero ends
        // in the first.
        if (duration <= Elapsed) SetIsComplete(true);
    }
    std::string_view TypeName() const override { return "WaitTask"; }

    float Elapsed = 0;

private:
    float duration = 0;
};

template <typename TScopeRef>
class WaitTask final : public Future {
public:
    WaitTask() = default;

    void Init(TScopeRef scope, TaskEndCondition<TScopeRef> condition) {
        Future::Init(Engine::Segment::Update);
        Elapsed = 0;
        scopeObject = std::move(scope);
        endCondition = std::move(condition);
    }
    void MoveNext() override {
        Elapsed += TaskRunner::FrameTime();
        // An empty condition is not called, and then no pass completes the task.
        if (endCondition) SetIsComplete(endCondition(scopeObject, Elapsed));
    }
    void Cleanup() override {
        Future::Cleanup();
        // Lets go of what the scope and the condition's captures hold now, not at the next Init.
        scopeObject = TScopeRef{};
        endCondition = nullptr;
    }
    std::string_view TypeName() const override { return "WaitTask<TScopeRef>"; }

    float Elapsed = 0;

private:
    TScopeRef scopeObject{};
    TaskEndCondition<TScopeRef> endCondition;
};

}  // namespace Quorvel::Common::Sequencing
