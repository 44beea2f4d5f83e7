#pragma once
// CompleterTask: a task without a routine that completes when every task
// wrapped into it has completed, and is cancelled (with notification) when a
// wrapped task is cancelled with notification. It never begins, so its start
// callbacks never run; Pause and Resume only log.

#include <initializer_list>
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class CompleterTask final : public Future {
public:
    CompleterTask() = default;

    void Init();
    FutureRef<CompleterTask> Wrap(std::initializer_list<FutureRef<>> tasks);
    FutureRef<CompleterTask> Wrap(const std::vector<FutureRef<>>& tasks);
    // Cancel(shouldComplete, true).
    void Cancel(bool shouldComplete) { Future::Cancel(shouldComplete, true); }
    using Future::Cancel;
    std::string_view TypeName() const override { return "CompleterTask"; }

    int PendingCount() const { return completeCount; }

private:
    void WrappedCompleted();
    int completeCount = 0;
};

}  // namespace Quorvel::Common::Sequencing
