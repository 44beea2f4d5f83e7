#pragma once
// ChainTask: tasks one after another. Every task is paused and forgotten at
// Init; the first is resumed at once (before the chain's own begin step),
// each later one when the one before completes. The chain recycles them all
// when it is cleaned up. A task cancelled without completion stops the chain
// for good: it ends only by its own cancel or a force-cancel.

#include <initializer_list>
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class ChainTask final : public Future {
public:
    ChainTask() = default;

    FutureRef<ChainTask> SetSubTasks(std::initializer_list<FutureRef<>> tasks);
    FutureRef<ChainTask> SetSubTasks(const std::vector<FutureRef<>>& tasks);
    // Throws with fewer than two tasks (after the routine was started).
    void Init(const std::vector<FutureRef<>>& args);
    void Init(std::initializer_list<FutureRef<>> args);

    bool Runner(std::uint32_t step) override { return CompositeRunner(step); }
    void Cleanup() override;
    FutureRef<Future> Pause() override;
    FutureRef<Future> Resume() override;
    void Cancel(bool shouldComplete = false, bool shouldNotify = true) override;
    std::string_view TypeName() const override { return "ChainTask"; }

private:
    void Advance();
    void Watch(Future& task);

    void Init(const FutureRef<>* args, std::size_t count);

    std::vector<FutureRef<>> chain;
    int index = 0;
};

}  // namespace Quorvel::Common::Sequencing
