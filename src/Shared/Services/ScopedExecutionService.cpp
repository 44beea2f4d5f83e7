/*
 * Hands out cancellation tokens by scope and cancels all holders of a scope's tokens together.
 * ScopeToken finds the current source and returns its token; CancelScope first detaches that
 * source and then cancels it. Tokens given out before a cancel therefore belong to the old source,
 * while later requests get a live one.
 */
#include "src/Shared/Services/ScopedExecutionService.h"

#include "engine/core/Log.h"

namespace Quorvel::Common::Services {

namespace {
void WarnNoInstanceId() { Engine::Log::Warning("Cannot register async method for cancellation without an `instanceId`"); }
}  // namespace

// The pointer refers into this object. For an instance it stays valid until that id's entry is
// erased, since a std::map does not move its elements when others are added.
Engine::CancellationTokenSource* ScopedExecutionService::CurrentSource(TaskScope scope,
                                                                      std::optional<std::int64_t> instanceId) {
    switch (scope) {
        case TaskScope::Global: return &globalTokenSource;
        case TaskScope::Screen: return &screenTokenSource;
        case TaskScope::GameState: return &gameStateTokenSource;
        case TaskScope::Instance:
            if (!instanceId) {
                WarnNoInstanceId();
                return nullptr;
            }
            return &instanceTokenSources[*instanceId];  // made on first use
    }
    return nullptr;
}

std::optional<Engine::CancellationTokenSource> ScopedExecutionService::TakeSourceForCancel(
    TaskScope scope, std::optional<std::int64_t> instanceId) {
    // Moves the live source out and puts a new one in its place, so a fixed scope can be used
    // again at once.
    auto swapOut = [](Engine::CancellationTokenSource& current) {
        Engine::CancellationTokenSource old = std::move(current);
        current = Engine::CancellationTokenSource();
        return std::optional<Engine::CancellationTokenSource>(std::move(old));
    };
    switch (scope) {
        case TaskScope::Global: return swapOut(globalTokenSource);
        case TaskScope::Screen: return swapOut(screenTokenSource);
        case TaskScope::GameState: return swapOut(gameStateTokenSource);
        case TaskScope::Instance: {
            if (!instanceId) {
                WarnNoInstanceId();
                return std::nullopt;
            }
            // Uses find rather than operator[], so cancelling an id that never asked for a token
            // creates no entry and does nothing.
            auto found = instanceTokenSources.find(*instanceId);
            if (found == instanceTokenSources.end()) return std::nullopt;
            // The source must be moved out before the erase destroys the map's element.
            std::optional<Engine::CancellationTokenSource> old(std::move(found->second));
            instanceTokenSources.erase(found);
            return old;
        }
    }
    return std::nullopt;
}

Engine::CancellationToken ScopedExecutionService::ScopeToken(TaskScope scope,
                                                             std::optional<std::int64_t> instanceId) {
    auto* source = CurrentSource(scope, instanceId);
    // Without a source, as for Instance with no id, the caller gets the None token, so no later
    // CancelScope reaches that work.
    return source ? source->Token() : Engine::CancellationToken::None();
}

void ScopedExecutionService::CancelScope(TaskScope scope, std::optional<std::int64_t> instanceId) {
    // The replacement is in place before the cancel runs any callback.
    auto source = TakeSourceForCancel(scope, instanceId);
    if (!source) return;
    // A callback that asks for this scope's token during the cancel gets one from a fresh source,
    // not the one being cancelled.
    source->Cancel();
}

}  // namespace Quorvel::Common::Services
