#pragma once
// TweenTask<>: counts a normalised progress from 0 to 1 (or back) over
// Duration seconds, with loops, ping-pong and reversal, and runs its tick
// callbacks every step. TweenTask<T> turns the progress into an eased value
// and hands it, with a scope value of type T, to an update callback.
//
// One pass per step (from the begin pass on): Elapsed moves by the frame time
// in the current direction, Progress = Elapsed / Duration clamped, tick; when
// the pass has reached its end (1 forward, 0 backward) a loop turn follows
// while Loops > 0, else the tween completes. So Loops = n runs n + 1 passes,
// and the last tick of a pass always has Progress exactly 1 or 0.
// A Duration of 0 completes at the begin pass without ticking.

#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "src/Shared/QuorvelException.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/LoopType.h"

namespace Quorvel::Common::Sequencing {

template <typename T = void>
class TweenTask;

template <>
class TweenTask<void> : public Future {
public:
    TweenTask() = default;

    void Init() {
        Future::Init(Engine::Segment::Update);
        Elapsed = 0;
        Loops = 0;
        TweenDirection = 1;
        Progress = 0;
        EasingFunction = &Utils::Easing::Linear;
    }

    FutureRef<TweenTask> SetEase(Utils::EaseType easeType) {
        EasingFunction = Utils::Easing::Get(easeType);
        return this;
    }
    FutureRef<TweenTask> SetLoops(int numLoops) {
        Loops = numLoops > 0 ? numLoops : 0;
        timeExecutionLimit = std::numeric_limits<float>::infinity();
        return this;
    }
    FutureRef<TweenTask> SetLoopType(Sequencing::LoopType loopType = Sequencing::LoopType::Restart) {
        LoopType = loopType;
        return this;
    }
    FutureRef<TweenTask> OnTick(Callback onTick) {
        Ticked.push_back(std::move(onTick));
        return this;
    }
    FutureRef<TweenTask> OnLoop(Callback onLoop) {
        Looped.push_back(std::move(onLoop));
        return this;
    }
    FutureRef<TweenTask> Forget() {
        Future::Forget();
        return this;
    }
    void Restart() {
        if (isComplete) return;
        if (TweenDirection > 0) {
            Elapsed = 0;
            Progress = 0;
        } else {
            Elapsed = Duration;
            Progress = 1;
        }
    }
    virtual FutureRef<TweenTask> Reverse(bool restart = true, bool immediate = false) {
        TweenDirection = -TweenDirection;
        if (restart && !isComplete) {
            if (TweenDirection > 0) {
                Elapsed = 0;
                Progress = 0;
            } else {
                Elapsed = Duration;
                Progress = 1;
            }
        }
        if (immediate) Tick();
        return this;
    }
    void SetExecutionTimeLimit() {
        timeExecutionLimit = (Loops < 1 ? Duration : Duration * (2 * Loops)) + 0.5f;
    }
    // Final: the fused routine above reads the field itself.
    float TimeExecutionLimit() const final { return timeExecutionLimit; }

    virtual void Tick() {
        for (std::size_t i = 0; i < Ticked.size(); ++i) Ticked[i]();
    }

    void Begin() override {
        Future::Begin();
        SetExecutionTimeLimit();
    }

    // The standard routine, with this class's own step of work called directly.
    bool Runner(std::uint32_t step) override {
        if (step < 2) return Future::Runner(step);
        return PassStep([this] { TweenTask<void>::MoveNext(); }, [this] { return timeExecutionLimit; });
    }

    void MoveNext() final {
        TweenPass([this] { Tick(); });
    }

protected:
    // One pass of the tween with `tick` as its tick (a final subclass passes
    // its own, called without dispatch).
    template <typename TTick>
    void TweenPass(TTick&& tick) {
        if (Duration == 0) {
            SetIsComplete(true);
            return;
        }
        Elapsed += TaskRunner::FrameTime() * static_cast<float>(TweenDirection);
        float p = Elapsed / Duration;
        Progress = p < 0 ? 0 : (p > 1 ? 1 : p);
        const std::uint32_t use = UseId();
        tick();
        if (UseId() != use || HasEnded()) return;  // a tick callback ended this use
        const bool passEnded = TweenDirection > 0 ? Progress == 1 : Progress == 0;
        if (!passEnded) return;
        if (Loops > 0) {
            if (LoopType == Sequencing::LoopType::PingPong) {
                TweenDirection = -TweenDirection;
            } else {
                Elapsed = TweenDirection > 0 ? 0 : Duration;
            }
            --Loops;
            for (std::size_t i = 0; i < Looped.size(); ++i) Looped[i]();
            return;
        }
        SetIsComplete(true);
    }

public:
    void Cleanup() override {
        Future::Cleanup();
        LoopType = Sequencing::LoopType::Restart;
        Ticked.clear();
        Looped.clear();
        EasingFunction = &Utils::Easing::Linear;
        TweenDirection = 1;
    }

    std::string_view TypeName() const override { return "TweenTask"; }

    // What every pass reads first, then the callback lists.
    float Duration = 0;
    float Elapsed = 0;
    int Loops = 0;
    Sequencing::LoopType LoopType = Sequencing::LoopType::Restart;
    int TweenDirection = 1;
    float Progress = 0;
    Utils::Easing::EasingFunction EasingFunction = &Utils::Easing::Linear;

protected:
    float timeExecutionLimit = DEFAULT_EXECUTION_TIME_LIMIT;

public:
    std::vector<Callback> Ticked;
    std::vector<Callback> Looped;
};

// Whether a tween's scope still names something alive. A scope that holds an
// Engine::Ref reads false once the object is destroyed; the tween then stops
// (its step fails and it is cancelled) instead of writing into it.
template <typename T>
bool ScopeAlive(const T&) {
    return true;
}
template <typename U>
bool ScopeAlive(const Engine::Ref<U>& ref) {
    return static_cast<bool>(ref);
}

template <typename T>
class TweenTask : public TweenTask<void> {
public:
    using UpdateCallback = std::function<void(T& scope, float easedProgress)>;
    using ScopeCallback = std::function<void(T& scope)>;

    TweenTask() = default;

    void Init(T scope, float duration, UpdateCallback onUpdate = nullptr) {
        TweenTask<void>::Init();
        scopeObject = std::move(scope);
        updated = std::move(onUpdate);
        Duration = duration;
        onCompleteWithScope.clear();
        const std::uint32_t use = UseId();
        // Its own list: run while this object is alive (completion callbacks
        // run before a dropped task is deleted).
        CompleteList().push_back({0, [this, use] {
                                      if (UseId() == use) CompleteWithScope();
                                  }});
    }

    using Future::Then;
    FutureRef<TweenTask> Then(ScopeCallback onComplete) {
        onCompleteWithScope.push_back(std::move(onComplete));
        return this;
    }

    void Tick() override {
        if (!ScopeAlive(scopeObject)) throw QuorvelException("The tween's target has been destroyed.");
        const float eased = EasingFunction(0, 1, Progress);
        if (updated) updated(scopeObject, eased);
        TweenTask<void>::Tick();
    }

    void Cleanup() override {
        TweenTask<void>::Cleanup();
        updated = nullptr;
        if (!isComplete) {
            // Ended without completing: the scoped callbacks never run, and
            // the scope is let go now rather than at the next use.
            onCompleteWithScope.clear();
            scopeObject = T{};
        }
    }

    void CompleteWithScope() {
        auto callbacks = std::move(onCompleteWithScope);
        onCompleteWithScope.clear();
        for (auto& cb : callbacks) cb(scopeObject);
        scopeObject = T{};
    }

    std::string_view TypeName() const override { return "TweenTask<T>"; }

    T& ScopeObject() { return scopeObject; }

protected:
    T scopeObject{};  // read by every pass: first
    UpdateCallback updated;
    std::vector<ScopeCallback> onCompleteWithScope;
};

// The tween that does nothing and ends at its begin pass.
class EmptyTweenTask final : public TweenTask<void> {
public:
    EmptyTweenTask() = default;
    void Init() {
        TweenTask<void>::Init();
        timeExecutionLimit = 1.0f;
    }
    // One second, whatever the duration or loops.
    void Begin() override {
        TweenTask<void>::Begin();
        timeExecutionLimit = 1.0f;
    }
    std::string_view TypeName() const override { return "EmptyTweenTask"; }
};

}  // namespace Quorvel::Common::Sequencing
