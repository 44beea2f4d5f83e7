/*
 * Makes and kills tasks from a second source file, because a task belongs to the file whose code
 * asked for it and KillActiveTasksForSource ends those of the file that calls it.
 */
#include "tests/src/Shared/Sequencing/OtherSourceFile.h"

#include "src/Shared/Sequencing/TaskExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace SequencingTests {
void SlideInFromOtherFile(Engine::RectTransform& rect) {
    using namespace Quorvel::Common::Sequencing::Extensions;
    MoveTo(rect, {100, 0}, 1);
    Resize(rect, {300, 300}, 1);
}
Quorvel::Common::Sequencing::FutureRef<> WaitMadeInOtherFile(float seconds) {
    return Quorvel::Common::Sequencing::Tasks::Wait(seconds);
}
void KillTasksOfOtherFile() {
    Quorvel::Common::Sequencing::Tasks::KillActiveTasksForSource();
}
}  // namespace SequencingTests
