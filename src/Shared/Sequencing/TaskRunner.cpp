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

std::vector<TaskRunner::Entry>& TaskRunner::Active(Engine::Segment segment) {
    static std::vector<Entry> update, late;
    return segment == Engine::Segment::LateUpdate ? late : update;
}

std::size_t& TaskRunner::EndedCount(Engine::Segment segment) {
    static std::size_t update = 0, late = 0;
    return segment == Engine::Segment::LateUpdate ? late : update;
}

void TaskRunner::Sync(const Record& r) {
    Entry& e = Active(r.segment)[r.position];
    e.fast = (r.alive && !r.paused && !r.stopped && r.step >= 2) ? r.fast : nullptr;
    e.hot = r.hot;
}

void TaskRunner::End(Record& r) {
    r.alive = false;
    r.task = nullptr;
    Sync(r);
    ++EndedCount(r.segment);
}

void TaskRunner::EndAfterStep(std::uint32_t index) {
    Record& r = Records()[index];
    if (r.alive) End(r);
}

void TaskRunner::ReportStepException(const Future& task, const std::exception& ex) {
    // Routines without a guard of their own (the composites' begin step) end
    // here; the task stays as the exception left it.
    TaskLog::Error("Quorvel.Common.Sequencing.TaskRunner",
                   "Unhandled exception in a task routine" + task.GetLoggingMetaData(), ex);
}

std::vector<std::uint32_t>& TaskRunner::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

namespace {
// A buffer of the graveyard's: room for the tasks a burst drops at once (a
// match's closing sequence) without growing in that frame.
std::vector<Future*> WithRoom() {
    std::vector<Future*> v;
    v.reserve(256);
    return v;
}
}  // namespace

std::vector<Future*>& TaskRunner::Graveyard() {
    static std::vector<Future*> graveyard = WithRoom();
    return graveyard;
}

void TaskRunner::DeleteLater(Future* task) {
    Graveyard().push_back(task);
}

void TaskRunner::DeletePending() {
    auto& graveyard = Graveyard();
    if (graveyard.empty()) return;
    // The graveyard and the batch being deleted trade buffers, which both
    // keep: a task deleted later in the frame (or by a destructor here)
    // finds room in the graveyard without allocating. A nested pass takes
    // a buffer of its own.
    static std::vector<Future*> spare = WithRoom();
    std::vector<Future*> batch = std::move(spare);
    while (!graveyard.empty()) {
        batch.clear();
        batch.swap(graveyard);
        for (Future* f : batch) delete f;
    }
    batch.clear();
    if (batch.capacity() > spare.capacity()) spare = std::move(batch);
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
        // Every record can come back as a free slot: room for all of them
        // now keeps the pass that frees a burst of ended routines from
        // allocating.
        if (free.capacity() < records.capacity()) free.reserve(records.capacity());
    }
    Record& r = records[index];
    r.task = task;
    r.fast = nullptr;
    r.hot = nullptr;
    r.stopped = false;
    r.step = 0;
    r.segment = segment;
    r.alive = true;
    r.paused = false;
    RoutineHandle h{index, r.generation};
    auto& active = Active(segment);
    r.position = static_cast<std::uint32_t>(active.size());
    active.push_back({nullptr, nullptr, index});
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
    if (Record* r = Find(h)) {
        r->paused = true;
        Sync(*r);
    }
}

void TaskRunner::Resume(RoutineHandle h) {
    if (Record* r = Find(h)) {
        r->paused = false;
        Sync(*r);
    }
}

void TaskRunner::SetFastStep(RoutineHandle h, FastStep step, void* hot) {
    if (Record* r = Find(h)) {
        r->fast = step;
        r->hot = hot;
        Sync(*r);
    }
}

void TaskRunner::SetStopped(RoutineHandle h, bool stopped) {
    if (Record* r = Find(h)) {
        r->stopped = stopped;
        Sync(*r);
    }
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
    for (std::size_t i = 0; i < count;) {
        if (const FastStep fast = active[i].fast) {
            // A run of routines with this fast step, in the list's order.
            i = fast(active, i, count);
            continue;
        }
        const std::uint32_t index = active[i].index;
        ++i;
        Record& r = records[index];
        if (!r.alive || r.paused) continue;
        const std::uint32_t generation = r.generation;
        const std::uint32_t step = r.step;
        Future* task = r.task;
        bool goesOn = false;
        try {
            // A stopped routine with a fast step has completed.
            goesOn = (step >= 2 && r.fast) ? false : task->Runner(step);
        } catch (const std::exception& ex) {
            ReportStepException(*task, ex);
        }
        // Look the record up again: the step may have started routines
        // (growing `records`) or ended this one.
        Record& after = records[index];
        if (!after.alive || after.generation != generation) continue;
        if (!goesOn) {
            End(after);
        } else if (step < 2) {
            after.step = step + 1;
            if (after.step == 2) Sync(after);
        }
    }
    // Drop ended routines, keeping the order of the others; free their slots.
    if (EndedCount(segment) == 0) return;
    EndedCount(segment) = 0;
    auto& free = FreeSlots();
    auto keep = std::remove_if(active.begin(), active.end(), [&](const Entry& e) {
        Record& r = records[e.index];
        if (r.alive) return false;
        ++r.generation;
        if (r.generation == 0) r.generation = 1;
        free.push_back(e.index);
        return true;
    });
    active.erase(keep, active.end());
    for (std::size_t i = 0; i < active.size(); ++i) {
        records[active[i].index].position = static_cast<std::uint32_t>(i);
    }
}

}  // namespace Quorvel::Common::Sequencing
