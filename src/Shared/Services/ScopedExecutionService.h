#pragma once
// The cancellation scopes (IScopedExecutionService). The three fixed scopes
// always hold a live source; an Instance id holds one from its first use until
// its scope is cancelled.

#include <map>
#include <optional>

#include "src/Shared/Services/IScopedExecutionService.h"

namespace Quorvel::Common::Services {

class ScopedExecutionService : public IScopedExecutionService {
public:
    ScopedExecutionService() = default;

    void CancelScope(TaskScope scope, std::optional<std::int64_t> instanceId = std::nullopt) override;
    Engine::CancellationToken ScopeToken(TaskScope scope,
                                         std::optional<std::int64_t> instanceId = std::nullopt) override;

private:
    // The scope's source. With `isCancelling` a fixed scope gets a fresh
    // source in its place and the old one is handed out (for Instance, the id's
    // entry is removed and handed out). Null when there is none.
    std::optional<Engine::CancellationTokenSource> TakeSourceForCancel(
        TaskScope scope, std::optional<std::int64_t> instanceId);
    Engine::CancellationTokenSource* CurrentSource(TaskScope scope, std::optional<std::int64_t> instanceId);

    Engine::CancellationTokenSource screenTokenSource;
    Engine::CancellationTokenSource globalTokenSource;
    Engine::CancellationTokenSource gameStateTokenSource;
    std::map<std::int64_t, Engine::CancellationTokenSource> instanceTokenSources;
};

}  // namespace Quorvel::Common::Services
