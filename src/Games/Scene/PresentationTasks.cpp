/*
 * Polls a task once a frame and turns its outcome into a bool, so a killed task or a passed limit
 * resumes the caller instead of leaving it suspended.
 */
#include "src/Games/Scene/PresentationTasks.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace Quorvel::Games::Common {

Engine::Task<bool> PresentationTasks::Settle(Quorvel::Common::Sequencing::FutureRef<> task,
                                             double limitSeconds) {
    if (!task) co_return false;
    if (task->IsComplete()) co_return true;
    // Shared with the callback, which may still write to it after a timeout has ended this
    // coroutine.
    auto completed = std::make_shared<bool>(false);
    task->Then([completed] { *completed = true; });
    const double start = Engine::Time::UnscaledTime();
    while (!*completed) {
        if (!task || task->HasEnded()) break;
        if (Engine::Time::UnscaledTime() - start > limitSeconds) break;
        co_await Engine::NextFrame();
    }
    co_return *completed;
}

}  // namespace Quorvel::Games::Common
