// Running task-engine futures within the cancellation scopes.

#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/TaskExtensions.h"

namespace Quorvel::Common::Services {

// Awaits the future under the token of its scope. The parameters are taken by value, so the
// coroutine owns its own handle across the suspension.
Engine::Task<void> IScopedExecutionService::RunInScope(Sequencing::FutureRef<> future, TaskScope scope,
                                                       std::optional<std::int64_t> instanceId) {
    if (future.IsEmpty()) co_return;
    // The token is set before the wait begins, so a cancellation of the scope can reach the future
    // from the start. Without a live future only the wait remains.
    if (Sequencing::Future* f = future.Live()) f->SetCancellationToken(ScopeToken(scope, instanceId));
    co_await Sequencing::Extensions::Async::Async(future);
}

}  // namespace Quorvel::Common::Services

namespace Quorvel::Common::Utils {

// The caller gets back the same handle that the spawned coroutine awaits. With no service nothing
// is spawned.
Sequencing::FutureRef<> TaskExtensions::RunInScope(Sequencing::FutureRef<> future, Services::TaskScope scope,
                                                   std::optional<std::int64_t> instanceId) {
    if (auto service = ScopedExecutionService())
        Engine::Spawn(service->RunInScope(future, scope, instanceId));
    return future;
}

}  // namespace Quorvel::Common::Utils
