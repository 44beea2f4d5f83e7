#include "src/Shared/Sequencing/SequenceTask.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing {

SequenceTask::SequenceTask() {
    // The room of a common sequence, made with the object (which the pool
    // then keeps): a pooled sequence that is built with more links than
    // its uses so far had takes them, and its clean-up puts them back,
    // without allocating.
    chain.reserve(kLinkRoom);
    spare.reserve(kLinkRoom);
    for (std::size_t i = 0; i < kLinkRoom; ++i) spare.emplace_back().reserve(kTaskRoom);
}

void SequenceTask::Init() {
    Future::Init(Engine::Segment::Update);
    DropLinks(chain);
    insertionIndex = -1;
    chainIndex = 0;
    linksComplete = 0;
    begun = false;
}

void SequenceTask::DropLinks(std::vector<std::vector<FutureRef<>>>& links) {
    for (auto& link : links) {
        link.clear();
        spare.push_back(std::move(link));
    }
    links.clear();
}

void SequenceTask::AppendNewChain() {
    if (spare.empty()) {
        chain.emplace_back();
    } else {
        chain.push_back(std::move(spare.back()));
        spare.pop_back();
    }
    insertionIndex = static_cast<int>(chain.size()) - 1;
}

FutureRef<SequenceTask> SequenceTask::Append(FutureRef<> task) {
    AppendNewChain();
    return Insert(task);
}

FutureRef<SequenceTask> SequenceTask::Insert(FutureRef<> task) {
    if (insertionIndex < 0) AppendNewChain();
    chain[insertionIndex].push_back(task);
    task->Pause();
    task->Forget();
    return this;
}

FutureRef<SequenceTask> SequenceTask::InsertRange(std::initializer_list<FutureRef<>> tasks) {
    return InsertRange(std::vector<FutureRef<>>(tasks));
}

FutureRef<SequenceTask> SequenceTask::InsertRange(const std::vector<FutureRef<>>& tasks) {
    if (insertionIndex < 0) AppendNewChain();
    for (const auto& t : tasks) chain[insertionIndex].push_back(t);
    for (const auto& t : tasks) {
        t->Pause();
        t->Forget();
    }
    return this;
}

void SequenceTask::Begin() {
    Future::Begin();
    begun = true;
    if (!chain.empty()) {
        StartLink(0);
    } else {
        SetIsComplete(true);
    }
}

void SequenceTask::StartLink(int index) {
    linksComplete = 0;
    // A link with nothing in it (an empty range) is done at once, or the
    // sequence would wait for it for ever.
    if (chain[index].empty()) {
        NextLink();
        return;
    }
    const std::uint32_t use = UseId();
    // By index: a callback may append links meanwhile.
    for (std::size_t i = 0; i < chain[index].size(); ++i) {
        Future* t = chain[index][i].Get();
        if (!t) continue;
        ListenOnComplete<SequenceTask>(*t, [](SequenceTask& self) { self.SubTaskCompleted(); });
        t->Resume();
        if (UseId() != use || HasEnded()) return;
    }
}

void SequenceTask::SubTaskCompleted() {
    ++linksComplete;
    if (linksComplete != static_cast<int>(chain[chainIndex].size())) return;
    NextLink();
}

void SequenceTask::NextLink() {
    ++chainIndex;
    if (chainIndex < static_cast<int>(chain.size())) {
        StartLink(chainIndex);
    } else {
        SetIsComplete(true);
    }
}

FutureRef<Future> SequenceTask::Pause() {
    Future::Pause();
    if (chainIndex < static_cast<int>(chain.size())) {
        for (auto& ref : chain[chainIndex]) {
            if (Future* t = ref.Get()) t->Pause();
        }
    }
    return this;
}

FutureRef<Future> SequenceTask::Resume() {
    Future::Resume();
    if (begun && chainIndex < static_cast<int>(chain.size())) {
        for (auto& ref : chain[chainIndex]) {
            if (Future* t = ref.Get()) t->Resume();
        }
    }
    return this;
}

void SequenceTask::Cancel(bool shouldComplete, bool shouldNotify) {
    const std::uint32_t use = UseId();
    // Over the links as they are now: with shouldComplete the sequence
    // completes and is cleaned up during this loop.
    std::vector<FutureRef<>> all;
    for (auto& link : chain) all.insert(all.end(), link.begin(), link.end());
    for (auto& ref : all) {
        Future* t = ref.Get();
        if (t && !t->IsComplete()) t->Cancel(shouldComplete, shouldNotify);
    }
    if (UseId() == use) Future::Cancel(shouldComplete, shouldNotify);
}

void SequenceTask::Cleanup() {
    Future::Cleanup();
    // Recycling a sub-task may reach back into this task: work on the links
    // taken out of it, and keep their buffers afterwards.
    std::vector<std::vector<FutureRef<>>> links;
    links.swap(chain);
    for (auto& link : links) {
        for (auto& ref : link) Tasks::RecycleSubTask(ref);
    }
    DropLinks(links);
    if (chain.empty()) chain.swap(links);
    insertionIndex = -1;
    chainIndex = 0;
    linksComplete = 0;
    begun = false;
}

}  // namespace Quorvel::Common::Sequencing
