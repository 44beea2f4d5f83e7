#pragma once
// PresentationTasks: waiting on a task-engine task from a coroutine without
// being abandoned when the task is cut short, for the places where the
// match must go on whatever happens to an animation.

#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

struct PresentationTasks {
    // True when the task completed; false when it ended any other way
    // (cancelled, killed, handed out again) or did not end within the limit.
    static Engine::Task<bool> Settle(Quorvel::Common::Sequencing::FutureRef<> task, double limitSeconds = 10);
};

}  // namespace Quorvel::Games::Common
