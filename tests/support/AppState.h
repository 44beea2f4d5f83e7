#pragma once
// Puts the app's process-wide state back as a new process has it: the
// service bindings, the global state of the signed-in player (StateData),
// the navigator, the client's identity, the stack settings, the active game
// runner and the UI event system. The fixtures that run the whole app call
// it before each start and when they end, so a test sees nothing of the one
// before it when they share a process.

#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"

namespace TestSupport {

inline void ResetAppState() {
    using namespace Quorvel::Common;
    Engine::EventSystem::Reset();
    Services::ServiceLocator::Clear();
    // The start-up makes the bars before it initialises the global state: a
    // player left signed in by an earlier run would be seen by them.
    StateData::ResetForTests();
    Quorvel::Games::Common::GameRunner::ActiveGameRunner().reset();
    Navigator::Reset();
    QuorvelClientInfo::Reset();
    Config::ApplicationConfig::ResetForTests();
}

// Held as a fixture's first member: resets the state before the fixture's
// host starts and again after the host has shut down, so the test leaves the
// process as it found it.
struct AppStateGuard {
    AppStateGuard() { ResetAppState(); }
    ~AppStateGuard() { ResetAppState(); }
    AppStateGuard(const AppStateGuard&) = delete;
    AppStateGuard& operator=(const AppStateGuard&) = delete;
};

}  // namespace TestSupport
