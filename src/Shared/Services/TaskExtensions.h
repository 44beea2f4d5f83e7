#pragma once
// Short forms for running work in a cancellation scope, and the wait that
// ends early on cancellation or time-out.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Services/TaskScope.h"
#include "src/Shared/Utils/InvalidOperationException.h"

namespace Quorvel::Common::Services {
class IScopedExecutionService;
}

namespace Quorvel::Common::Utils {

class TaskExtensions {
public:
    // The scope service, taken from the container on first use and kept.
    static std::shared_ptr<Services::IScopedExecutionService> ScopedExecutionService();

    template <typename T>
    static Engine::Task<T> RunInScope(Engine::Task<T> task, Services::TaskScope scope,
                                      std::optional<std::int64_t> instanceId = std::nullopt);
    // Runs the future within the scope without waiting and hands it back.
    static Sequencing::FutureRef<> RunInScope(Sequencing::FutureRef<> future, Services::TaskScope scope,
                                              std::optional<std::int64_t> instanceId = std::nullopt);

    // Starts `task` and waits for it, or for `cancellationToken`, or for
    // `timeoutMs` milliseconds (-1: no limit), whichever ends first. When the
    // task has already ended it counts as first. A cancellation ends the wait
    // with OperationCanceledException, a time-out with InvalidOperationException
    // "Timeout task completed."; in both cases the task keeps running and its
    // later outcome is dropped. Otherwise the task's outcome passes through.
    template <typename T>
    static Engine::Task<T> WithWaitCancellation(Engine::Task<T> task,
                                                Engine::CancellationToken cancellationToken,
                                                int timeoutMs = -1) {
        auto done = Engine::Start(std::move(task));
        if (!done.IsCompleted()) {
            auto waitEnd = Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellationToken});
            if (timeoutMs >= 0) waitEnd.CancelAfter(timeoutMs);
            bool endedEarly = false;
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await done.Wait(waitEnd.Token());
                } else {
                    (void)co_await done.Wait(waitEnd.Token());
                }
            } catch (const Engine::OperationCanceledException&) {
                endedEarly = !done.IsCompleted();
            }
            if (endedEarly) {
                if (cancellationToken.IsCancellationRequested()) throw Engine::OperationCanceledException();
                throw InvalidOperationException("Timeout task completed.");
            }
        }
        if constexpr (std::is_void_v<T>) {
            done.Result();
        } else {
            co_return done.Result();
        }
    }

private:
    static inline std::shared_ptr<Services::IScopedExecutionService> scopedExecutionService;
};

}  // namespace Quorvel::Common::Utils

// RunInScope's body needs the whole service class; it is defined there.
#include "src/Shared/Services/IScopedExecutionService.h"
