#include "tests/src/Shared/Sequencing/OtherSourceFile.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace SequencingTests {
Quorvel::Common::Sequencing::Future* WaitMadeInOtherFile(float seconds) {
    return Quorvel::Common::Sequencing::Tasks::Wait(seconds);
}
void KillTasksOfOtherFile() {
    Quorvel::Common::Sequencing::Tasks::KillActiveTasksForSource();
}
}  // namespace SequencingTests
