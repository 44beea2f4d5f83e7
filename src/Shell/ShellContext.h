#pragma once
// ShellContext: the controller of the "Shell" scene, where a signed-in
// player lives between matches. At start it takes the hand-over record the
// previous scene left (ShellTransitionData), opens the screen that follows
// (the goals screen after an arcade match, the challenge hub or a
// tournament after a challenge, the head-to-head screen of a received
// challenge from a push note, else the home screen with the whole record),
// and then runs a watchdog that brings a screen back whenever the shell's
// screen stack has become empty.
//
// WillUnload is process-wide: the screen manager sets it (through
// ScreenManager::MarkShellWillUnload) when a match is entered or the app
// unloads, the settings' log-out sets it, and the shell clears it when it
// starts. While it is set neither the watchdog nor a recovery shows a screen.
//
// The hand-over is routed once: a recovery that finds no bottom-bar screen
// runs the entry routing again without the match exit and the push note it
// has already routed (the home screen then opens without a state). Pushes
// that arrive while the shell runs (a match-up deep link of a push note)
// are routed here too, one at a time, with the user record read afresh.
//
// The watchdog and the routings are tasks that no scope cancels; each of
// their continuations checks that this component still exists.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Services/IDeepLinkHandler.h"
#include "src/Shared/Services/MatchupDeepLink.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {
class DeepLinkService;
}

namespace Quorvel::Shell {

class ShellContext : public Common::Components::QuorvelComponent,
                     public Common::Services::IDeepLinkHandler<Common::Services::MatchupDeepLink> {
public:
    static constexpr const char* HOME_SCREEN = "HomeScreen";
    static constexpr const char* ARCADE_SCREEN = "ArcadeScreen";
    static constexpr const char* TOWER_SCREEN = "TowerScreen";
    static constexpr const char* MATCHUPS_SCREEN = "MatchupsScreen";
    static constexpr const char* EVENTS_SCREEN = "EventsScreen";
    static constexpr const char* TOURNAMENT_SCREEN = "TournamentScreen";
    static constexpr const char* PVP_SCREEN = "PvPScreen";
    static constexpr const char* GAME_SUMMARY_SCREEN = "GameSummaryScreen";
    static constexpr int WATCHDOG_PERIOD_MS = 3000;

    static bool WillUnload() { return willUnload; }
    static void SetWillUnload(bool value) { willUnload = value; }

    // The record taken at start (absent when none was handed over).
    const std::shared_ptr<ShellTransitionData>& TransitionData() const { return transitionData; }
    // Recoveries that found the screen stack empty and acted.
    int Recoveries() const { return recoveries; }
    // Whether the watchdog loop still runs.
    bool WatchdogRunning() const { return watchdogRunning; }

    void HandleEntry();
    Engine::Task<void> HandleGameExitEntry();
    void HandlePushNoteEntry();
    Engine::Task<void> CheckBottomBarManager();
    void TryRecoverShell();

    // A push note's match-up link while the shell runs.
    void HandleDeepLink(const Common::Services::MatchupDeepLink& linkData) override;

    void OnStart() override;

protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Task<void> RoutePushWhileRunning(Common::Services::MatchupDeepLink link);

    static inline bool willUnload = false;
    // The shell that started last: an older one that goes after it leaves
    // the remembered bottom-bar screen alone.
    static inline Engine::Ref<ShellContext> current;
    std::shared_ptr<ShellTransitionData> transitionData;
    // The record's match exit and push note have been routed.
    bool handOverRouted = false;
    bool watchdogRunning = false;
    bool routingPush = false;
    std::optional<Common::Services::MatchupDeepLink> nextPush;
    int recoveries = 0;
    std::shared_ptr<Common::Services::DeepLinkService> deepLinks;
    Common::Utils::Logger logger{std::string("Quorvel.Common.ShellContext")};
};

}  // namespace Quorvel::Shell
