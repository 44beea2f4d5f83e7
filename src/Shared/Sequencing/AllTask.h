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
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class AllTask final : public Future {
public:
    AllTask() = default;

    FutureRef<AllTask> SetSubTasks(std::initializer_list<FutureRef<>> tasks);
    FutureRef<AllTask> SetSubTasks(const std::vector<FutureRef<>>& tasks);
    // `args` may be none.
    void Init(const std::optional<std::vector<FutureRef<>>>& args);

    bool Runner(std::uint32_t step) override;
    void Cleanup() override;
    FutureRef<Future> Pause() override;
    FutureRef<Future> Resume() override;
    void Cancel(bool shouldComplete = false, bool shouldNotify = true) override;
    std::string_view TypeName() const override { return "AllTask"; }

private:
    void Count();

    std::optional<std::vector<FutureRef<>>> chain;
    int index = 0;
};

}  // namespace Quorvel::Common::Sequencing
