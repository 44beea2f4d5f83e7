#include "src/Shared/Sequencing/CompleterTask.h"

namespace Quorvel::Common::Sequencing {

void CompleterTask::Init() {
    StartUse();
    SetIsComplete(false);
    completeCount = 0;
}

CompleterTask* CompleterTask::Wrap(std::initializer_list<Future*> tasks) {
    completeCount += static_cast<int>(tasks.size());
    const std::uint32_t use = UseId();
    for (Future* t : tasks) {
        t->Then([this, use] {
            if (UseId() != use || HasEnded()) return;
            --completeCount;
            if (completeCount == 0) SetIsComplete(true);
        });
        t->OnCanceled([this, use](bool shouldComplete) {
            if (UseId() == use && !HasEnded()) Future::Cancel(shouldComplete, true);
        });
    }
    return this;
}

}  // namespace Quorvel::Common::Sequencing
