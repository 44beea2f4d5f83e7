/*
 * Runs tasks strictly in turn. Init resumes the first task and watches it; each completion calls
 * Advance, which moves index on and resumes and watches the next, until the list runs out and the
 * chain itself completes. Pause and Resume reach just the task at index, while Cancel and Cleanup
 * go through the whole list, each on a list of its own because sub-tasks can call back into the
 * chain.
 */
#include "src/Shared/Sequencing/ChainTask.h"

#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Sequencing {

FutureRef<ChainTask> ChainTask::SetSubTasks(std::initializer_list<FutureRef<>> tasks) {
    Init(tasks);
    return this;
}

FutureRef<ChainTask> ChainTask::SetSubTasks(const std::vector<FutureRef<>>& tasks) {
    Init(tasks);
    return this;
}

void ChainTask::Init(const std::vector<FutureRef<>>& args) {
    Init(args.data(), args.size());
}

void ChainTask::Init(std::initializer_list<FutureRef<>> args) {
    Init(args.begin(), args.size());
}

void ChainTask::Init(const FutureRef<>* args, std::size_t count) {
    Future::Init(Engine::Segment::Update);
    if (count < 2) throw QuorvelException("At least two Future instances are required to create a Chain");
    chain.assign(args, args + count);  // into the list's own room
    index = 0;
    for (const auto& t : chain) {
        t->Pause();
        t->Forget();
    }
    Future* first = chain[0].Get();
    if (!first) return;
    first->Resume();
    Watch(*first);
}

void ChainTask::Watch(Future& task) {
    ListenOnComplete<ChainTask>(task, [](ChainTask& self) { self.Advance(); });
}

void ChainTask::Advance() {
    ++index;
    // With three tasks index goes 1, 2, 3; at 3 it equals the size, so the chain completes, and
    // Pause and Resume then find no task to pass on to.
    if (index == static_cast<int>(chain.size())) {
        SetIsComplete(true);
        return;
    }
    if (Future* next = chain[index].Get()) {
        next->Resume();
        Watch(*next);
    }
}

FutureRef<Future> ChainTask::Pause() {
    Future::Pause();
    if (index < static_cast<int>(chain.size())) {
        if (Future* t = chain[index].Get()) t->Pause();
    }
    return this;
}

FutureRef<Future> ChainTask::Resume() {
    Future::Resume();
    if (index < static_cast<int>(chain.size())) {
        if (Future* t = chain[index].Get()) t->Resume();
    }
    return this;
}

void ChainTask::Cancel(bool shouldComplete, bool shouldNotify) {
    const std::uint32_t use = UseId();
    std::vector<FutureRef<>> tasks = chain;
    for (auto& ref : tasks) {
        Future* t = ref.Get();
        if (t && !t->IsComplete()) t->Cancel(shouldComplete, shouldNotify);
    }
    // A sub-task's callbacks may already have ended this use; comparing ids keeps the cancel from
    // hitting a later use of the same object.
    if (UseId() == use) Future::Cancel(shouldComplete, shouldNotify);
}

void ChainTask::Cleanup() {
    Future::Cleanup();
    // Recycling a sub-task may reach back into this task: work on the list
    // taken out of it, and keep its buffer afterwards.
    std::vector<FutureRef<>> tasks;
    tasks.swap(chain);
    for (auto& ref : tasks) Tasks::RecycleSubTask(ref);
    tasks.clear();
    // If a callback gave the chain a new list meanwhile, that list stays and the old buffer is
    // dropped.
    if (chain.empty()) chain.swap(tasks);
    index = 0;
}

}  // namespace Quorvel::Common::Sequencing
