#pragma once
// TaskRunner: the frame scheduler of the task engine. It steps the routines
// of running tasks once per pass of their segment: the Update segment in the
// UpdateRoutines phase of the main loop, the LateUpdate segment in the
// LateUpdateRoutines phase.
//
// A routine is a resumable step function: Future::Runner(step) runs step
// `step` and returns whether the routine goes on (yields) or ends. Steps are
// numbered 0 (run at once, inside Start), 1 (the first pass), then 2 for every
// later pass.
// A routine started during a pass gets its next step at the next pass.
//
// The runner keeps its routines in flat arrays that only grow, so a pass over
// thousands of tweens allocates nothing. Handles are an index with a
// generation: a handle of a routine that has ended (or whose slot was reused)
// names nothing, and pausing, resuming or killing it does nothing.
//
// The engine's own Engine::Timing serves general coroutines; task routines are
// plain step functions and run here to keep the per-frame loop tight.

#include <cstdint>
#include <vector>

#include "engine/core/Timing.h"

namespace Quorvel::Common::Sequencing {

class Future;

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: empty handle
    bool IsEmpty() const { return generation == 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class TaskRunner {
public:
    // Starts the routine of `task` on `segment` and runs its first step.
    static RoutineHandle Start(Future* task, Engine::Segment segment);
    // True while the handle names a routine that has not ended or been killed.
    static bool IsRunning(RoutineHandle h);
    static bool IsPaused(RoutineHandle h);
    static void Pause(RoutineHandle h);
    static void Resume(RoutineHandle h);
    static void Kill(RoutineHandle h);
    // A step function that the runner calls directly, instead of the task's
    // Runner, for the routine's steps from the third on (a tween's passes),
    // with `hot`, the task's record of what a pass reads (kept apart from the
    // task object, so a pass walks dense records; the runner fetches it
    // ahead together with the task object's first line).
    // `ahead` are up to two more addresses that the step reads (its target),
    // fetched ahead too. The runner ends the routine instead of calling the
    // fast step once the task has completed (SetStopped).
    using FastStep = bool (*)(Future* task, void* hot);
    static void SetFastStep(RoutineHandle h, FastStep step, void* hot, const void* ahead0 = nullptr,
                            const void* ahead1 = nullptr);
    // Marks the routine's task completed (or not): a fast step is no longer
    // called, and the routine ends at its next pass.
    static void SetStopped(RoutineHandle h, bool stopped);
    // The frame time of the current pass of a segment, in seconds (scaled).
    static float FrameTime() { return frameTime_; }
    static std::size_t RunningCount();
    // Ends every routine without stepping it (the runtime shutting down).
    static void KillAll();
    // Deletes a task that the pool dropped, at the start of the next pass:
    // callers up the stack (a force-cancel raise, a composite's cancel loop)
    // may still look at it.
    static void DeleteLater(Future* task);
    static void DeletePending();

private:
    struct Record {
        Future* task = nullptr;
        FastStep fast = nullptr;
        void* hot = nullptr;
        const void* ahead[2] = {nullptr, nullptr};
        std::uint32_t generation = 1;
        std::uint32_t step = 0;
        Engine::Segment segment = Engine::Segment::Update;
        bool alive = false;
        bool paused = false;
        bool stopped = false;
    };
    static void Hook();
    static void Pass(Engine::Segment segment);
    static std::vector<Record>& Records();
    static std::vector<std::uint32_t>& Active(Engine::Segment segment);
    static std::vector<std::uint32_t>& FreeSlots();
    // Routines of a segment ended since its last pass (their slots are freed
    // at the end of the next pass).
    static std::size_t& EndedCount(Engine::Segment segment);
    static void End(Record& r);
    static std::vector<Future*>& Graveyard();
    static Record* Find(RoutineHandle h);

    static inline float frameTime_ = 0;
};

}  // namespace Quorvel::Common::Sequencing
