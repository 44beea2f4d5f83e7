#include "src/Shared/Sequencing/CompleterTask.h"

namespace Quorvel::Common::Sequencing {

void CompleterTask::Init() {
    StartUse();
    SetIsComplete(false);
    completeCount = 0;
}

FutureRef<CompleterTask> CompleterTask::Wrap(std::initializer_list<FutureRef<>> tasks) {
    return Wrap(std::vector<FutureRef<>>(tasks));
}

// The callbacks are registrations of this use: they are removed from the
// wrapped tasks when the completer ends, so a wrapped task that ends later
// never calls into a completer that was recycled or deleted.
FutureRef<CompleterTask> CompleterTask::Wrap(const std::vector<FutureRef<>>& tasks) {
    completeCount += static_cast<int>(tasks.size());
    for (const auto& ref : tasks) {
        Future* t = ref.Get();
        if (!t) continue;
        ListenOnComplete<CompleterTask>(*t, [](CompleterTask& self) { self.WrappedCompleted(); });
        ListenOnCancel<CompleterTask>(
            *t, [](CompleterTask& self, bool shouldComplete) { self.Future::Cancel(shouldComplete, true); });
    }
    return this;
}

void CompleterTask::WrappedCompleted() {
    --completeCount;
    if (completeCount == 0) SetIsComplete(true);
}

}  // namespace Quorvel::Common::Sequencing
