#pragma once
// SequenceTask: links run one after another; the tasks of one link run in
// parallel, and a link is done when all of its tasks have completed.
//
//     auto* seq = Tasks::Sequence();
//     seq->Append(Tasks::Wait(1))          // link 0
//        ->Append(Tasks::MoveTo(t, to, 1)) // link 1 ...
//        ->Insert(Tasks::Fade(...));       // ... together with this one
//
// Fill it in the frame it was made: its begin step (next pass) starts link 0.
// Inserted tasks are paused and forgotten; the sequence resumes them when
// their link starts and recycles them all when it is cleaned up. A link
// with no task in it (an empty range) is done as soon as it starts. A task
// inserted into the link that already runs stays paused, and that link never
// completes.

#include <initializer_list>
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class SequenceTask final : public Future {
public:
    SequenceTask();

    void Init();
    FutureRef<SequenceTask> Append(FutureRef<> task);
    FutureRef<SequenceTask> Insert(FutureRef<> task);
    FutureRef<SequenceTask> InsertRange(std::initializer_list<FutureRef<>> tasks);
    FutureRef<SequenceTask> InsertRange(const std::vector<FutureRef<>>& tasks);
    void AppendNewChain();

    bool Runner(std::uint32_t step) override { return CompositeRunner(step); }
    void Begin() override;
    void Cleanup() override;
    FutureRef<Future> Pause() override;
    FutureRef<Future> Resume() override;
    void Cancel(bool shouldComplete = false, bool shouldNotify = true) override;
    std::string_view TypeName() const override { return "SequenceTask"; }

    std::size_t LinkCount() const { return chain.size(); }
    int RunningLink() const { return chainIndex; }

private:
    void StartLink(int index);
    void SubTaskCompleted();
    void NextLink();

    // Moves the links into `spare`, emptied.
    void DropLinks(std::vector<std::vector<FutureRef<>>>& links);

    std::vector<std::vector<FutureRef<>>> chain;
    // Emptied links of earlier uses, whose buffers the next links take: a
    // pooled sequence built the same way again allocates nothing.
    std::vector<std::vector<FutureRef<>>> spare;
    // Links, and tasks in each, a sequence has room for from its making.
    static constexpr std::size_t kLinkRoom = 6;
    static constexpr std::size_t kTaskRoom = 4;
    int insertionIndex = -1;
    int chainIndex = 0;
    int linksComplete = 0;
    bool begun = false;
};

}  // namespace Quorvel::Common::Sequencing
