#include "src/Shared/Sequencing/AllTask.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing {

FutureRef<AllTask> AllTask::SetSubTasks(std::initializer_list<FutureRef<>> tasks) {
    Init(std::vector<FutureRef<>>(tasks));
    return this;
}

FutureRef<AllTask> AllTask::SetSubTasks(const std::vector<FutureRef<>>& tasks) {
    Init(tasks);
    return this;
}

void AllTask::Init(const std::optional<std::vector<FutureRef<>>>& args) {
    Future::Init(Engine::Segment::Update);
    index = 0;
    chain.reset();
    if (!args) return;
    chain.emplace();
    for (const auto& t : *args) chain->push_back(t);
    for (const auto& ref : *args) {
        Future* t = ref.Get();
        if (!t) continue;
        ListenOnComplete<AllTask>(*t, [](AllTask& self) { self.Count(); });
        ListenOnCancel<AllTask>(*t, [](AllTask& self, bool shouldComplete) {
            if (!shouldComplete) self.Count();
        });
        t->Forget();
    }
}

bool AllTask::Runner(std::uint32_t step) {
    if (step == 0) return true;
    const std::uint32_t use = UseId();
    Begin();
    if (UseId() == use && !HasEnded() && (!chain || chain->empty())) SetIsComplete(true);
    return false;
}

void AllTask::Count() {
    ++index;
    if (chain && index == static_cast<int>(chain->size())) SetIsComplete(true);
}

FutureRef<Future> AllTask::Pause() {
    Future::Pause();
    if (chain) {
        for (auto& ref : *chain) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Pause();
        }
    }
    return this;
}

FutureRef<Future> AllTask::Resume() {
    Future::Resume();
    if (chain) {
        for (auto& ref : *chain) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Resume();
        }
    }
    return this;
}

void AllTask::Cancel(bool shouldComplete, bool shouldNotify) {
    const std::uint32_t use = UseId();
    if (chain) {
        std::vector<FutureRef<>> tasks = *chain;
        for (auto& ref : tasks) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Cancel(shouldComplete, shouldNotify);
        }
    }
    if (UseId() == use) Future::Cancel(shouldComplete, shouldNotify);
}

void AllTask::Cleanup() {
    Future::Cleanup();
    auto tasks = std::move(chain);
    chain.reset();
    if (tasks) {
        for (auto& ref : *tasks) Tasks::RecycleSubTask(ref);
    }
    index = 0;
}

}  // namespace Quorvel::Common::Sequencing
