#pragma once
// Tasks made from another source file, for the force-cancel-by-file tests.

#include "src/Shared/Sequencing/Future.h"

namespace SequencingTests {
Quorvel::Common::Sequencing::Future* WaitMadeInOtherFile(float seconds);
void KillTasksOfOtherFile();
}  // namespace SequencingTests
