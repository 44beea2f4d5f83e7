#pragma once
// Cancellation scopes: work tied to a named lifetime is abandoned at once when
// the lifetime ends.
//
//     NWUser user = co_await scopes->RunInScope(api->GetUser(), TaskScope::Screen);
//     ...
//     scopes->CancelScope(TaskScope::Screen);   // the wait above ends, cancelled
//
// Cancelling a scope ends the waits on its work with OperationCanceledException;
// the work itself keeps running until it observes its own token (or ends), and
// its later outcome is dropped. The scope gets a fresh token before the old one
// is cancelled, so work started from a cancellation callback, or after the
// cancel, is not affected by it. Main thread only.

#include <cstdint>
#include <optional>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Services/TaskScope.h"

namespace Quorvel::Common::Services {

class IScopedExecutionService {
public:
    virtual ~IScopedExecutionService() = default;

    // Waits for `task` within the scope. An Instance scope needs the instance
    // id of its view or component.
    template <typename T>
    Engine::Task<T> RunInScope(Engine::Task<T> task, TaskScope scope,
                               std::optional<std::int64_t> instanceId = std::nullopt) {
        return Utils::TaskExtensions::WithWaitCancellation(std::move(task), ScopeToken(scope, instanceId),
                                                           -1);
    }

    // Gives the task-engine future the scope's token (the engine then stops
    // it at its next step after the scope is cancelled) and waits for it, as
    // awaiting a future does.
    Engine::Task<void> RunInScope(Sequencing::FutureRef<> future, TaskScope scope,
                                  std::optional<std::int64_t> instanceId = std::nullopt);

    virtual void CancelScope(TaskScope scope, std::optional<std::int64_t> instanceId = std::nullopt) = 0;

    // The token of the scope's current source (made on first use for an
    // Instance id); a token that is never cancelled when the scope has none.
    // Work of the task engine takes this token as its cancellation token.
    virtual Engine::CancellationToken ScopeToken(TaskScope scope,
                                                 std::optional<std::int64_t> instanceId = std::nullopt) = 0;
};

}  // namespace Quorvel::Common::Services

namespace Quorvel::Common::Utils {

template <typename T>
Engine::Task<T> TaskExtensions::RunInScope(Engine::Task<T> task, Services::TaskScope scope,
                                           std::optional<std::int64_t> instanceId) {
    auto service = ScopedExecutionService();
    if (!service) return WithWaitCancellation(std::move(task), Engine::CancellationToken::None(), -1);
    return service->RunInScope(std::move(task), scope, instanceId);
}

}  // namespace Quorvel::Common::Utils
