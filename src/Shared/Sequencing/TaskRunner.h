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
// thousands of tweens allocates nothing. Routines that follow one another in
// a segment's list and share a fast step (property tweens of one class) are
// stepped by that fast step in one loop over their dense records; the order
// of steps stays the order the routines were started in. Handles are an index with a
// generation: a handle of a routine that has ended (or whose slot was reused)
// names nothing, and pausing, resuming or killing it does nothing.
//
// The engine's own Engine::Timing serves general coroutines; task routines are
// plain step functions and run here to keep the per-frame loop tight.

#include <cstddef>
#include <cstdint>
#include <exception>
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
    // The runner's list of a segment's routines, in the order they step. An
    // entry's `fast` is set while its routine is alive, not paused, not
    // stopped and at its third step or later with a fast step (below).
    struct Entry;
    // A fast step: steps the routines of the list `active` from position `i`
    // (whose entry names this very function) on, as long as their entries
    // name it too and the position is below `count`, and returns the first
    // position it did not step. So a run of routines of one class that
    // follow one another in the list is stepped in one tight loop, in the
    // list's order. Build one with Batch<Step>.
    using FastStep = std::size_t (*)(std::vector<Entry>& active, std::size_t i, std::size_t count);
    struct Entry {
        FastStep fast = nullptr;
        void* hot = nullptr;  // what the fast step reads (the task's record)
        std::uint32_t index = 0;
    };
    // The fast step that calls `Step(hot)` for each routine of a run: it
    // returns whether the routine goes on. `hot` is the task's record of what
    // a pass reads, kept apart from the task object, so a run walks dense
    // records. A step that throws a std::exception is logged with the task
    // `TaskOf(hot)` names, and its routine ends, as with a routine's own step.
    template <bool (*Step)(void* hot), Future* (*TaskOf)(void* hot)>
    [[gnu::flatten]] static std::size_t Batch(std::vector<Entry>& active, std::size_t i, std::size_t count) {
        constexpr FastStep self = &Batch<Step, TaskOf>;
        for (; i < count; ++i) {
            const Entry& e = active[i];
            if (e.fast != self) break;
            const std::uint32_t index = e.index;
            void* const hot = e.hot;
            // The step may start routines (growing `active`): `e` is not read
            // after it.
            bool goesOn = false;
            try {
                goesOn = Step(hot);
            } catch (const std::exception& ex) {
                ReportStepException(*TaskOf(hot), ex);
            }
            if (!goesOn) EndAfterStep(index);
        }
        return i;
    }
    // Sets the fast step of a routine for its steps from the third on (a
    // tween's passes), instead of the task's Runner, with `hot` for it. The
    // runner ends the routine instead of calling the fast step once the task
    // has completed (SetStopped).
    static void SetFastStep(RoutineHandle h, FastStep step, void* hot);
    // Logs an exception that escaped a fast step of `task` the way the runner
    // logs one from a routine's own step.
    static void ReportStepException(const Future& task, const std::exception& ex);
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
        std::uint32_t generation = 1;
        std::uint32_t step = 0;
        std::uint32_t position = 0;  // of its entry in its segment's list
        Engine::Segment segment = Engine::Segment::Update;
        bool alive = false;
        bool paused = false;
        bool stopped = false;
    };
    static void Hook();
    static void Pass(Engine::Segment segment);
    static std::vector<Record>& Records();
    static std::vector<Entry>& Active(Engine::Segment segment);
    // Sets the entry's fast step from the record's state.
    static void Sync(const Record& r);
    // Ends the routine of the record `index` after a fast step that ended it
    // (unless the step ended it already).
    static void EndAfterStep(std::uint32_t index);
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
