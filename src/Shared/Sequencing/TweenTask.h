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

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/LoopType.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Sequencing {

namespace detail {
// What a tween's pass reads and writes, kept apart from the task object in
// a dense store (see DenseStore): a frame's pass over many tweens walks these
// records one after another instead of the scattered task objects.
struct TweenState {
    float duration = 0;
    float inverseDuration = 0;  // 1 / duration, set with it (see SetDuration)
    float elapsed = 0;
    float progress = 0;
    float limit = Future::DEFAULT_EXECUTION_TIME_LIMIT;  // the execution time limit
    int loops = 0;
    int direction = 1;
    Sequencing::LoopType loopType = Sequencing::LoopType::Restart;
    bool ticks = false;     // the tween has tick callbacks
    bool live = false;      // the use `use` has not ended
    std::uint32_t use = 0;  // the task's current use
    float clock = 0;        // seconds run, against the limit (-1: warned)
    Utils::Easing::EasingFunction ease = &Utils::Easing::Linear;
    Engine::CancellationToken token;  // the task's token, copied

    void SetDuration(float seconds) {
        duration = seconds;
        inverseDuration = 1.0f / seconds;
    }
};

// Records of one kind in chunks that never move or shrink, handed out
// lowest address first and taken back for reuse. Never destroyed: tasks may
// be deleted during static destruction.
template <typename E>
class DenseStore {
public:
    static DenseStore& Instance() {
        static auto* store = new DenseStore();
        return *store;
    }
    E* Acquire() {
        if (free_.empty()) {
            chunks_.push_back(std::make_unique<E[]>(kChunk));
            E* chunk = chunks_.back().get();
            for (std::size_t i = kChunk; i-- > 0;) free_.push_back(chunk + i);
        }
        E* e = free_.back();
        free_.pop_back();
        *e = E{};
        return e;
    }
    void Release(E* e) {
        *e = E{};  // let go of what the record holds now
        free_.push_back(e);
    }

private:
    static constexpr std::size_t kChunk = 256;
    std::vector<std::unique_ptr<E[]>> chunks_;
    std::vector<E*> free_;
};
}  // namespace detail

template <typename T = void>
class TweenTask;

template <>
class TweenTask<void> : public Future {
public:
    TweenTask() : state_(detail::DenseStore<detail::TweenState>::Instance().Acquire()), ownsState_(true) {}
    ~TweenTask() override {
        if (ownsState_) detail::DenseStore<detail::TweenState>::Instance().Release(state_);
    }

    void Init() {
        state_->use = UseId();
        state_->live = true;
        state_->clock = 0;
        state_->token = CancellationToken();
        Future::Init(Engine::Segment::Update);
        state_->elapsed = 0;
        state_->loops = 0;
        state_->direction = 1;
        state_->progress = 0;
        state_->ease = &Utils::Easing::Linear;
    }

    FutureRef<TweenTask> SetEase(Utils::EaseType easeType) {
        state_->ease = Utils::Easing::Get(easeType);
        return this;
    }
    FutureRef<TweenTask> SetLoops(int numLoops) {
        state_->loops = numLoops > 0 ? numLoops : 0;
        state_->limit = std::numeric_limits<float>::infinity();
        return this;
    }
    FutureRef<TweenTask> SetLoopType(Sequencing::LoopType loopType = Sequencing::LoopType::Restart) {
        state_->loopType = loopType;
        return this;
    }
    FutureRef<TweenTask> OnTick(Callback onTick) {
        ticked.push_back(std::move(onTick));
        state_->ticks = true;
        return this;
    }
    FutureRef<TweenTask> OnLoop(Callback onLoop) {
        looped.push_back(std::move(onLoop));
        return this;
    }
    FutureRef<TweenTask> Forget() {
        Future::Forget();
        return this;
    }
    void Restart() {
        if (isComplete) return;
        if (state_->direction > 0) {
            state_->elapsed = 0;
            state_->progress = 0;
        } else {
            state_->elapsed = state_->duration;
            state_->progress = 1;
        }
    }
    virtual FutureRef<TweenTask> Reverse(bool restart = true, bool immediate = false) {
        state_->direction = -state_->direction;
        if (restart && !isComplete) {
            if (state_->direction > 0) {
                state_->elapsed = 0;
                state_->progress = 0;
            } else {
                state_->elapsed = state_->duration;
                state_->progress = 1;
            }
        }
        if (immediate) Tick();
        return this;
    }
    void SetExecutionTimeLimit() {
        const detail::TweenState& s = *state_;
        state_->limit = (s.loops < 1 ? s.duration : s.duration * (2 * s.loops)) + 0.5f;
    }
    // Final: the fused routine below reads the limit itself.
    float TimeExecutionLimit() const final { return state_->limit; }

    // The tween's state. Duration in seconds; Elapsed moves in the current
    // direction; Progress is Elapsed / Duration clamped to 0..1; Loops is
    // the number of loop turns still to come; TweenDirection is 1 forward,
    // -1 backward.
    float Duration() const { return state_->duration; }
    void SetDuration(float seconds) { state_->SetDuration(seconds); }
    float Elapsed() const { return state_->elapsed; }
    float Progress() const { return state_->progress; }
    int Loops() const { return state_->loops; }
    int TweenDirection() const { return state_->direction; }
    Sequencing::LoopType LoopType() const { return state_->loopType; }
    Utils::Easing::EasingFunction EasingFunction() const { return state_->ease; }

    virtual void Tick() {
        for (std::size_t i = 0; i < ticked.size(); ++i) ticked[i]();
    }

    void Begin() override {
        Future::Begin();
        SetExecutionTimeLimit();
    }

    // The standard routine, with this class's own step of work called directly.
    bool Runner(std::uint32_t step) override {
        if (step < 2) return Future::Runner(step);
        return PassStep([this] { TweenTask<void>::MoveNext(); }, [this] { return state_->limit; });
    }

    void MoveNext() final {
        TweenPass(*state_, [this] { Tick(); });
    }

protected:
    // A subclass that keeps the state in a record of its own (next to its
    // other hot data); it stays that subclass's to free.
    explicit TweenTask(detail::TweenState* state) : state_(state), ownsState_(false) {}

    void CancellationTokenChanged() override { state_->token = CancellationToken(); }

    // One pass of the tween over its state `s` (this tween's) with `tick` as
    // its tick (a final subclass passes its own, called without dispatch).
    template <typename TTick>
    [[gnu::always_inline]] void TweenPass(detail::TweenState& s, TTick&& tick) {
        const float elapsed = s.elapsed + TaskRunner::FrameTime() * static_cast<float>(s.direction);
        // Elapsed / Duration, through the reciprocal kept with the duration;
        // near either end the quotient itself decides, so the pass ends at
        // exactly the frame the division says. (A duration of 0 has an
        // infinite reciprocal, so it is never inside.)
        float p = elapsed * s.inverseDuration;
        const bool inside = p > 0x1p-10f && p < 1 - 0x1p-10f;
        if (!inside) [[unlikely]] {
            if (s.duration == 0) {
                SetIsComplete(true);
                return;
            }
            p = elapsed / s.duration;
            p = p < 0 ? 0 : (p > 1 ? 1 : p);
        }
        s.elapsed = elapsed;
        s.progress = p;
        const std::uint32_t use = s.use;
        tick();
        // A pass that is inside its span has not ended, whatever the tick
        // did: a restart or reversal from a callback puts the progress at
        // the start of the pass it begins, never at its end.
        if (inside) [[likely]] return;
        if (s.use != use || !s.live) return;  // a tick callback ended this use
        const bool passEnded = s.direction > 0 ? s.progress == 1 : s.progress == 0;
        if (!passEnded) return;
        if (s.loops > 0) {
            LoopTurn(s);
            return;
        }
        SetIsComplete(true);
    }
    [[gnu::noinline]] void LoopTurn(detail::TweenState& s) {
        if (s.loopType == Sequencing::LoopType::PingPong) {
            s.direction = -s.direction;
        } else {
            s.elapsed = s.direction > 0 ? 0 : s.duration;
        }
        --s.loops;
        for (std::size_t i = 0; i < looped.size(); ++i) looped[i]();
    }

public:
    void Cleanup() override {
        state_->live = false;
        Future::Cleanup();
        state_->loopType = Sequencing::LoopType::Restart;
        ticked.clear();
        looped.clear();
        state_->ticks = false;
        state_->ease = &Utils::Easing::Linear;
        state_->direction = 1;
    }

    std::string_view TypeName() const override { return "TweenTask"; }

protected:
    detail::TweenState* const state_;
    std::vector<Callback> ticked;
    std::vector<Callback> looped;

private:
    const bool ownsState_;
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
    using UpdateCallback = Engine::InlineFunction<void(T& scope, float easedProgress)>;
    using ScopeCallback = Engine::InlineFunction<void(T& scope)>;

    TweenTask() : scopeObject(ownScope) {}

    void Init(T scope, float duration, UpdateCallback onUpdate = nullptr) {
        TweenTask<void>::Init();
        scopeObject = std::move(scope);
        updated = std::move(onUpdate);
        state_->SetDuration(duration);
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
        const float eased = state_->ease(0, 1, state_->progress);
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
    // A subclass that keeps the tween's state and scope in a record of its
    // own.
    TweenTask(detail::TweenState* state, T* scope) : TweenTask<void>(state), scopeObject(*scope) {}

private:
    T ownScope{};  // the scope, unless a subclass keeps it elsewhere

protected:
    T& scopeObject;
    UpdateCallback updated;
    std::vector<ScopeCallback> onCompleteWithScope;
};

// The tween that does nothing and ends at its begin pass.
class EmptyTweenTask final : public TweenTask<void> {
public:
    EmptyTweenTask() = default;
    void Init() {
        TweenTask<void>::Init();
        state_->limit = 1.0f;
    }
    // One second, whatever the duration or loops.
    void Begin() override {
        TweenTask<void>::Begin();
        state_->limit = 1.0f;
    }
    std::string_view TypeName() const override { return "EmptyTweenTask"; }
};

}  // namespace Quorvel::Common::Sequencing
