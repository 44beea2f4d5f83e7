#pragma once
// Engine::Runtime is the main loop. Everything of the engine and the system
// runs on the thread that calls RunFrame; nothing here takes a lock.
//
// One frame, in order:
//   FrameBegin   the clock advances (virtual or real), Time is updated
//   Input        window and input events (the UI layer)
//   Network      web requests are pumped (their completions are posted)
//   Update       next-frame work and timers due on either clock fire, then
//                components' Start and Update (the scene layer)
//   UpdateRoutines      Timing's Update routines
//   LateUpdate          components' LateUpdate
//   LateUpdateRoutines  Timing's LateUpdate routines
//   SlowUpdate   Timing's SlowUpdate routines, once every SlowUpdateInterval
//   Render       drawing (the render layer)
//   EndOfFrame   objects destroyed during the frame are torn down
// After every phase the posted-continuation queue is drained, so work posted in a phase runs in that phase.
// The queue is also drained to exhaustion, so a chain of continuations completes within one frame. A phase
// handler, posted work or a timer that throws is logged (Engine::ReportException) and the frame goes on.
//
// Clocks: the virtual clock advances by exactly 1/TargetFrameRate per frame
// and never sleeps (tests run ten seconds of app time in milliseconds); the
// real clock measures, and RunFrame paces frames to the target frame rate.

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"

namespace Engine {

enum class Clock { Scaled, Realtime };
enum class Phase {
    FrameBegin,
    Input,
    Network,
    Update,
    UpdateRoutines,
    LateUpdate,
    LateUpdateRoutines,
    SlowUpdate,
    Render,
    EndOfFrame,
    Count
};

struct RuntimeOptions {
    bool virtualClock = false;
    int targetFrameRate = 60;
    double slowUpdateInterval = 0.2;
};

class Runtime {
public:
    // Starts (or restarts) the runtime. Shutdown() first if it is running.
    static void Init(const RuntimeOptions& options);
    // Destroys every spawned task, routine and timer still pending, then runs
    // the shutdown event (scenes tear down their objects there).
    static void Shutdown();
    static bool IsRunning();
    static bool UsesVirtualClock();

    static void RunFrame();

    static void RequestQuit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }

    // Queues work for the main loop, run after the current phase.
    static void Post(std::function<void()> work);
    // Queues work for the Update phase of the next frame.
    static void PostNextFrame(std::function<void()> work);

    // On the real clock, the next frame starts as soon as this one ends,
    // without waiting for its slot (the network is still read in it): for
    // work that needs frames to go on while the time between them shows
    // nothing, as a scene load that builds in one frame and activates in the
    // next. Each call covers one frame; the virtual clock ignores it.
    static void HurryNextFrame();
    // Whether the next frame was asked to hurry: an idle wait that sees it
    // ends early, so work asked for between frames starts at once.
    static bool NextFrameHurried();

    // Timers fire at the start of the Update phase of the first frame whose
    // clock is at or past the due time (seconds from now on that clock).
    static std::uint64_t AddTimer(Clock clock, double secondsFromNow, std::function<void()> callback);
    static void CancelTimer(std::uint64_t id);

    // Phase hooks for the other engine layers. Subscribers run in the order
    // they subscribed.
    static Event<>& OnPhase(Phase phase);
    // Runs inside Shutdown, after pending tasks were destroyed.
    static Event<>& OnShutdown();

    static void SetSlowUpdateInterval(double seconds);
    static double SlowUpdateInterval();

    // Runs the posted-continuation queue until it is empty.
    static void DrainPosted();

    // On the real clock the frame waits for its start time through this
    // function (the network layer's wait on its sockets); without one it
    // sleeps. The wait may run posted continuations; it must return by the
    // deadline, and returns earlier once NextFrameHurried().
    using IdleWait = std::function<void(std::chrono::steady_clock::time_point deadline)>;
    static void SetIdleWait(IdleWait wait);

private:
    static inline bool quitRequested_ = false;
};

// Frame time, as the engine's Time class gives it.
class Time {
public:
    static double GameTime();              // scaled seconds since start
    static double DeltaTime();             // scaled seconds of this frame
    static double UnscaledTime();          // unscaled seconds since start
    static double UnscaledDeltaTime();     // unscaled seconds of this frame
    static double RealtimeSinceStartup();  // on the virtual clock, the virtual time
    static std::int64_t FrameCount();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace Engine
