#pragma once
// Engine::Timing, the frame scheduler: routines (Task<void> coroutines) that
// run on one segment of the frame, Update, LateUpdate or SlowUpdate (every
// Runtime::SlowUpdateInterval seconds, 0.2 by default).
//
//     auto h = Timing::RunCoroutine(Blink(), Segment::SlowUpdate);
//     ...
//     Task<void> Blink() {
//         for (;;) { Toggle(); co_await Timing::WaitForSeconds(0.5); }
//     }
//
// A routine's first step runs at once, inside RunCoroutine. Its waits
// (WaitForSeconds, WaitForOneFrame, WaitUntilDone) resume on its own segment;
// WaitForSeconds counts scaled time on Update and LateUpdate and real time on
// SlowUpdate. A paused routine is not resumed from those waits until it is
// resumed. Killing a routine destroys its coroutine chain: code after its
// current await never runs. Other awaits inside a routine (Engine::Delay, a
// TaskCompletionSource) resume on the main loop as usual.
//
// A routine that kills itself (after any kind of await) finishes its current
// step and is destroyed when it next suspends. A routine run with an owner
// object ends when the owner is destroyed. A routine may wait on several
// Timing waits at once (the children of a WhenAll each wait on their own).

#include <coroutine>
#include <cstdint>
#include <string>

#include "engine/core/Task.h"

namespace Engine {

enum class Segment { Update, LateUpdate, SlowUpdate };

class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    bool IsValid() const { return id_ != 0; }
    // True while the routine has not ended or been killed.
    bool IsRunning() const;
    friend bool operator==(CoroutineHandle a, CoroutineHandle b) { return a.id_ == b.id_; }

private:
    std::uint64_t id_ = 0;
};

class Timing {
public:
    static CoroutineHandle RunCoroutine(Task<void> routine, Segment segment = Segment::Update,
                                        std::string tag = {});
    // Bound to `owner`: killed when the owner is destroyed (not started when
    // it is dead already).
    static CoroutineHandle RunCoroutine(Task<void> routine, const Object& owner,
                                        Segment segment = Segment::Update, std::string tag = {});
    static bool IsRunning(CoroutineHandle h);
    static bool IsAliveAndPaused(CoroutineHandle h);
    static void PauseCoroutine(CoroutineHandle h);
    static void ResumeCoroutine(CoroutineHandle h);
    // Kills one routine; returns whether it was running.
    static bool KillCoroutine(CoroutineHandle h);
    static int KillCoroutines(const std::string& tag);
    static int KillAllCoroutines();
    static std::size_t RunningCount();

    static void SetTimeBetweenSlowUpdateCalls(double seconds);
    static double TimeBetweenSlowUpdateCalls();

    class WaitAwaiter {
    public:
        enum class Kind { Seconds, Frame, Done };
        WaitAwaiter(Kind k, double seconds, CoroutineHandle other)
            : kind_(k), seconds_(seconds), other_(other) {}
        WaitAwaiter(WaitAwaiter&&) = default;
        ~WaitAwaiter();
        bool await_ready() const;
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            Suspend(h, detail::PromiseOf(h));
        }
        void await_resume() {}

    private:
        void Suspend(std::coroutine_handle<> h, detail::PromiseBase* p);
        Kind kind_;
        double seconds_;
        CoroutineHandle other_;
        std::uint64_t routine_ = 0;  // set when suspended inside a routine
        std::uint64_t waitId_ = 0;
        std::uint64_t fallbackTimer_ = 0;  // outside a routine
        std::shared_ptr<detail::WaitNode> node_;
    };
    static WaitAwaiter WaitForSeconds(double seconds);
    static WaitAwaiter WaitForOneFrame();
    static WaitAwaiter WaitUntilDone(CoroutineHandle other);
};

}  // namespace Engine
