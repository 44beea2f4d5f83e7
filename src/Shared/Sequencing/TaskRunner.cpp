#include "src/Shared/Sequencing/TaskRunner.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/TaskLog.h"

namespace Quorvel::Common::Sequencing {

std::vector<TaskRunner::Record>& TaskRunner::Records() {
    static std::vector<Record> records;
    return records;
}

std::vector<std::uint32_t>& TaskRunner::Active(Engine::Segment segment) {
    static std::vector<std::uint32_t> update, late;
    return segment == Engine::Segment::LateUpdate ? late : update;
}

std::size_t& TaskRunner::EndedCount(Engine::Segment segment) {
    static std::size_t update = 0, late = 0;
    return segment == Engine::Segment::LateUpdate ? late : update;
}

void TaskRunner::End(Record& r) {
    r.alive = false;
    r.task = nullptr;
    ++EndedCount(r.segment);
}

std::vector<std::uint32_t>& TaskRunner::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

std::vector<Future*>& TaskRunner::Graveyard() {
    static std::vector<Future*> graveyard;
    return graveyard;
}

void TaskRunner::DeleteLater(Future* task) {
    Graveyard().push_back(task);
}

void TaskRunner::DeletePending() {
    auto& graveyard = Graveyard();
    while (!graveyard.empty()) {
        std::vector<Future*> batch;
        batch.swap(graveyard);
        for (Future* f : batch) delete f;
    }
}

void TaskRunner::Hook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::Runtime::OnPhase(Engine::Phase::UpdateRoutines)
        .Add([] { Pass(Engine::Segment::Update); })
        .Release();
    Engine::Runtime::OnPhase(Engine::Phase::LateUpdateRoutines)
        .Add([] { Pass(Engine::Segment::LateUpdate); })
        .Release();
}

TaskRunner::Record* TaskRunner::Find(RoutineHandle h) {
    auto& records = Records();
    if (h.IsEmpty() || h.index >= records.size()) return nullptr;
    Record& r = records[h.index];
    return (r.alive && r.generation == h.generation) ? &r : nullptr;
}

RoutineHandle TaskRunner::Start(Future* task, Engine::Segment segment) {
    Hook();
    auto& records = Records();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records.size());
        records.emplace_back();
    }
    Record& r = records[index];
    r.task = task;
    r.fast = nullptr;
    r.hot = nullptr;
    r.ahead[0] = r.ahead[1] = nullptr;
    r.stopped = false;
    r.step = 0;
    r.segment = segment;
    r.alive = true;
    r.paused = false;
    RoutineHandle h{index, r.generation};
    Active(segment).push_back(index);
    // The first step runs now; a routine that ends at once is killed here.
    if (!task->Runner(0)) {
        Kill(h);
    } else if (Record* again = Find(h)) {
        again->step = 1;
    }
    return h;
}

bool TaskRunner::IsRunning(RoutineHandle h) {
    return Find(h) != nullptr;
}

bool TaskRunner::IsPaused(RoutineHandle h) {
    Record* r = Find(h);
    return r && r->paused;
}

void TaskRunner::Pause(RoutineHandle h) {
    if (Record* r = Find(h)) r->paused = true;
}

void TaskRunner::Resume(RoutineHandle h) {
    if (Record* r = Find(h)) r->paused = false;
}

void TaskRunner::SetFastStep(RoutineHandle h, FastStep step, void* hot, const void* ahead0,
                             const void* ahead1) {
    if (Record* r = Find(h)) {
        r->fast = step;
        r->hot = hot;
        r->ahead[0] = ahead0;
        r->ahead[1] = ahead1;
    }
}

void TaskRunner::SetStopped(RoutineHandle h, bool stopped) {
    if (Record* r = Find(h)) r->stopped = stopped;
}

void TaskRunner::Kill(RoutineHandle h) {
    if (Record* r = Find(h)) End(*r);
}

std::size_t TaskRunner::RunningCount() {
    std::size_t n = 0;
    for (auto& r : Records()) n += r.alive ? 1 : 0;
    return n;
}

void TaskRunner::KillAll() {
    for (auto& r : Records()) {
        if (r.alive) End(r);
    }
    Pass(Engine::Segment::Update);
    Pass(Engine::Segment::LateUpdate);
}

void TaskRunner::Pass(Engine::Segment segment) {
    if (!Graveyard().empty()) DeletePending();
    frameTime_ = static_cast<float>(Engine::Time::DeltaTime());
    auto& active = Active(segment);
    auto& records = Records();
    // Routines started during this pass are appended behind `count` and get
    // their next step at the next pass.
    const std::size_t count = active.size();
    constexpr std::size_t kAhead = 6;  // tasks are scattered objects: fetch them early
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const Record& next = records[active[i + kAhead]];
            const char* ahead = reinterpret_cast<const char*>(next.task);
            if (next.hot) {
                // A fast step reads its record and its target, not the object.
                const char* hot = static_cast<const char*>(next.hot);
                __builtin_prefetch(hot);
                __builtin_prefetch(hot + 64);
                if (next.ahead[0]) __builtin_prefetch(next.ahead[0]);
                if (next.ahead[1]) __builtin_prefetch(next.ahead[1]);
            } else {
                for (int line = 0; line < 5; ++line) __builtin_prefetch(ahead + 64 * line);
            }
        }
        const std::uint32_t index = active[i];
        Record& r = records[index];
        if (!r.alive || r.paused) continue;
        const std::uint32_t generation = r.generation;
        const std::uint32_t step = r.step;
        Future* task = r.task;
        bool goesOn = false;
        try {
            goesOn = (step >= 2 && r.fast) ? (!r.stopped && r.fast(task, r.hot)) : task->Runner(step);
        } catch (const std::exception& ex) {
            // Routines without a guard of their own (the composites' begin
            // step) end here; the task stays as the exception left it.
            TaskLog::Error("Quorvel.Common.Sequencing.TaskRunner",
                           "Unhandled exception in a task routine" + task->GetLoggingMetaData(), ex);
        }
        // From step 2 on a routine that goes on needs no bookkeeping. Otherwise
        // look the record up again: the step may have started routines
        // (growing `records`) or ended this one.
        if (goesOn && step >= 2) continue;
        Record& after = records[index];
        if (!after.alive || after.generation != generation) continue;
        if (goesOn) {
            after.step = step + 1;
        } else {
            End(after);
        }
    }
    // Drop ended routines, keeping the order of the others; free their slots.
    if (EndedCount(segment) == 0) return;
    EndedCount(segment) = 0;
    auto& free = FreeSlots();
    auto keep = std::remove_if(active.begin(), active.end(), [&](std::uint32_t index) {
        Record& r = records[index];
        if (r.alive) return false;
        ++r.generation;
        if (r.generation == 0) r.generation = 1;
        free.push_back(index);
        return true;
    });
    active.erase(keep, active.end());
}

}  // namespace Quorvel::Common::Sequencing
