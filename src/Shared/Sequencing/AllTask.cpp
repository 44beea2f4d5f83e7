#include "src/Shared/Sequencing/AllTask.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing {

AllTask* AllTask::SetSubTasks(std::initializer_list<Future*> tasks) {
    Init(std::vector<Future*>(tasks));
    return this;
}

AllTask* AllTask::SetSubTasks(const std::vector<Future*>& tasks) {
    Init(tasks);
    return this;
}

void AllTask::Init(const std::optional<std::vector<Future*>>& args) {
    Future::Init(Engine::Segment::Update);
    index = 0;
    chain.reset();
    if (!args) return;
    chain.emplace();
    for (Future* t : *args) chain->emplace_back(t);
    const std::uint32_t use = UseId();
    for (Future* t : *args) {
        t->Then([this, use] {
            if (UseId() == use && !HasEnded()) Count();
        });
        t->OnCanceled([this, use](bool shouldComplete) {
            if (!shouldComplete && UseId() == use && !HasEnded()) Count();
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

Future* AllTask::Pause() {
    Future::Pause();
    if (chain) {
        for (auto& ref : *chain) {
            Future* t = ref.Get();
            if (t && !t->IsComplete()) t->Pause();
        }
    }
    return this;
}

Future* AllTask::Resume() {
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
