/*
 * Waits on a group of sub-tasks by counting how many have ended. Both SetSubTasks overloads go
 * through Init, which resets the count and has Listen attach Count to each sub-task; Count
 * completes this task once the number matches the size of the list. Pause, Resume and Cancel pass
 * the call on to the sub-tasks that are not complete yet, and Cleanup recycles them and empties
 * the list for the next use.
 */
#include "src/Shared/Sequencing/AllTask.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing {

FutureRef<AllTask> AllTask::SetSubTasks(std::initializer_list<FutureRef<>> tasks) {
    Init(tasks);
    return this;
}

FutureRef<AllTask> AllTask::SetSubTasks(const std::vector<FutureRef<>>& tasks) {
    Init(tasks);
    return this;
}

void AllTask::Init(const std::optional<std::vector<FutureRef<>>>& args) {
    Future::Init(Engine::Segment::Update);
    index = 0;
    chain.clear();
    hasChain = false;
    if (!args) return;
    Listen(*args);
}

void AllTask::Init(std::span<const FutureRef<>> args) {
    Future::Init(Engine::Segment::Update);
    index = 0;
    chain.clear();
    hasChain = false;
    Listen(args);
}

void AllTask::Listen(std::span<const FutureRef<>> args) {
    // The list is filled before a listener is attached, so Count compares against the full size
    // and not a partly built list.
    hasChain = true;
    chain.assign(args.begin(), args.end());
    for (const auto& ref : args) {
        Future* t = ref.Get();
        if (!t) continue;
        ListenOnComplete<AllTask>(*t, [](AllTask& self) { self.Count(); });
        ListenOnCancel<AllTask>(*t, [](AllTask& self, bool shouldComplete) {
            // A cancel that also completes is counted by the completion listener above; counting
            // it here too would reach the total early.
            if (!shouldComplete) self.Count();
        });
        t->Forget();
    }
}

bool AllTask::Runner(std::uint32_t step) {
    if (step == 0) return true;
    const std::uint32_t use = UseId();
    Begin();
    // Start callbacks run by Begin may end this use, so the use id is compared before the object
    // is touched. With no sub-tasks nothing would call Count, which is why the task completes
    // here.
    if (UseId() == use && !HasEnded() && chain.empty()) SetIsComplete(true);
    return false;
}

void AllTask::Count() {
    ++index;
    if (hasChain && index == static_cast<int>(chain.size())) SetIsComplete(true);
}

FutureRef<Future> AllTask::Pause() {
    Future::Pause();
    {
        for (auto& ref : chain) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Pause();
        }
    }
    return this;
}

FutureRef<Future> AllTask::Resume() {
    Future::Resume();
    {
        for (auto& ref : chain) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Resume();
        }
    }
    return this;
}

void AllTask::Cancel(bool shouldComplete, bool shouldNotify) {
    const std::uint32_t use = UseId();
    if (!chain.empty()) {
        // A copy is walked because cancelling a sub-task can call Count, finish this task and lead
        // to Cleanup, which empties the chain.
        std::vector<FutureRef<>> tasks = chain;
        for (auto& ref : tasks) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Cancel(shouldComplete, shouldNotify);
        }
    }
    // With shouldComplete, three sub-tasks of which one is done bring index from 1 to 3, and Count
    // has then completed this task. The base cancel must not hit a later use of the same pooled
    // object.
    if (UseId() == use) Future::Cancel(shouldComplete, shouldNotify);
}

void AllTask::Cleanup() {
    Future::Cleanup();
    // Recycling a sub-task may reach back into this task: work on the list
    // taken out of it, and give its buffer back afterwards.
    std::vector<FutureRef<>> tasks;
    tasks.swap(chain);
    hasChain = false;
    for (auto& ref : tasks) Tasks::RecycleSubTask(ref);
    tasks.clear();
    // clear() keeps the capacity, so the swap hands the old buffer back. It is skipped if
    // recycling led to a refilled chain, whose entries would otherwise be lost.
    if (chain.empty()) chain.swap(tasks);
    index = 0;
}

}  // namespace Quorvel::Common::Sequencing
