#pragma once
// Tasks made from another source file, for the force-cancel-by-file tests.

#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/Future.h"

namespace SequencingTests {
// A screen's slide-in through the short forms, made from this file.
void SlideInFromOtherFile(Engine::RectTransform& rect);
Quorvel::Common::Sequencing::FutureRef<> WaitMadeInOtherFile(float seconds);
void KillTasksOfOtherFile();
}  // namespace SequencingTests
