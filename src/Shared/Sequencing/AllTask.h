#pragma once
// AllTask: parallel tasks, done when every one of them is done. A sub-task
// counts once: when it completes, or when it is cancelled with notification
// and without completion. A sub-task force-cancelled on its own is never
// counted, so the all-task does not complete on its own then.
//
// The sub-tasks run from the moment they were made (they are not paused);
// the all-task may therefore complete before its own begin step, in which
// case its start callbacks never run.

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class AllTask final : public Future {
public:
    // With room for the sub-tasks of a busy use, which the pool then keeps.
    AllTask() { chain.reserve(kSubTaskRoom); }

    FutureRef<AllTask> SetSubTasks(std::initializer_list<FutureRef<>> tasks);
    FutureRef<AllTask> SetSubTasks(const std::vector<FutureRef<>>& tasks);
    // `args` may be none.
    void Init(const std::optional<std::vector<FutureRef<>>>& args);
    // The same with a list (an empty one completes at the begin step).
    void Init(const std::vector<FutureRef<>>& args) { Init(std::span<const FutureRef<>>(args)); }
    void Init(std::initializer_list<FutureRef<>> args) {
        Init(std::span<const FutureRef<>>(args.begin(), args.size()));
    }
    void Init(std::span<const FutureRef<>> args);

    bool Runner(std::uint32_t step) override;
    void Cleanup() override;
    FutureRef<Future> Pause() override;
    FutureRef<Future> Resume() override;
    void Cancel(bool shouldComplete = false, bool shouldNotify = true) override;
    std::string_view TypeName() const override { return "AllTask"; }

private:
    void Count();

    void Listen(std::span<const FutureRef<>> args);

    // The sub-tasks of this use. The buffer stays with the pooled task from
    // one use to the next, so a warm all-task takes its list without
    // allocating.
    std::vector<FutureRef<>> chain;
    static constexpr std::size_t kSubTaskRoom = 8;
    bool hasChain = false;
    int index = 0;
};

}  // namespace Quorvel::Common::Sequencing
