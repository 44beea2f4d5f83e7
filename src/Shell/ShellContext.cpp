/*
 * Runs the shell scene: it routes the data handed over on entry to a first screen, then watches
 * that some screen stays open and routes push notes that arrive later. The entry goes through
 * HandleEntry, which handles a finished game and a push note and falls back to the home screen. A
 * watchdog task calls TryRecoverShell at intervals, and this may run HandleEntry again without the
 * hand-over. Pushes are routed one at a time and reuse HandlePushNoteEntry by swapping
 * transitionData for a moment. Tasks hold a Ref to the shell and test it after waiting, as the
 * shell may be destroyed meanwhile.
 */
#include "src/Shell/ShellContext.h"

#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/DeepLinkService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Views/Cells/PvpScreenRoute.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Shell {

using namespace Common;
using Networking::NWUser;
using Networking::PLAYER_STATUS;
using Networking::UserPlaySessionType;
using Services::BottomBarService;
using Services::NotificationType;
using Services::ServiceLocator;
using Views::ScreenManager;

namespace {

std::shared_ptr<BottomBarService> BottomBar() {
    return ServiceLocator::Get<BottomBarService>();
}
std::shared_ptr<ScreenManager> Screens() {
    return ServiceLocator::Get<ScreenManager>();
}

// Gives an empty string both when there is no bar and when the bar has no active screen, so
// callers can treat the two alike.
std::string ActiveScreenKey(const std::shared_ptr<BottomBarService>& bar) {
    return bar && bar->ActiveScreenName() ? *bar->ActiveScreenName() : std::string();
}

std::string DescribeSession(const NWUser::PlaySession& session) {
    // The type, status and opponent, not the session's ids.
    return fmt::format("type {} status {} opponent {}", static_cast<int>(session.Type),
                       static_cast<int>(session.Status), session.OpponentUsername.value_or("(none)"));
}

}  // namespace

void ShellContext::OnStart() {
    // A shell still on its way out leaves its bottom-bar screen behind:
    // this one starts without it.
    if (current && current.Get() != this)
        if (auto bar = BottomBar()) bar->Reset();
    // From here on this shell is the current one, which OnDestroy of an older shell checks before
    // it touches the bottom bar.
    current = Engine::Ref<ShellContext>(this);
    transitionData = Navigator::GetStateTransitionData<ShellTransitionData>();
    ScreenManager::MarkShellWillUnload = [] { ShellContext::SetWillUnload(true); };
    // A failed routing still leaves the shell watched: the watchdog brings
    // the home screen when nothing opened.
    try {
        HandleEntry();
    } catch (const std::exception& e) {
        logger.Error("The shell's entry routing failed: ", e);
    }
    // Set even after a failed routing, so that a recovery by the watchdog opens the home screen
    // without replaying the hand-over.
    handOverRouted = true;
    // Cleared before the watchdog starts, because its loop ends at once while the flag is set.
    willUnload = false;
    Engine::Spawn(CheckBottomBarManager(), GetGameObject());
    deepLinks = ServiceLocator::Get<Services::DeepLinkService>();
    // The handler is set last, so a push delivered through it finds the entry already routed.
    if (deepLinks) deepLinks->SetHandler(this);
}

// Lets go of the deep links in any case, but resets the bottom bar only if no newer shell has
// taken over; otherwise the bar already shows that shell's screen.
void ShellContext::OnDestroy() {
    QuorvelComponent::OnDestroy();
    if (deepLinks) deepLinks->UnsetHandler(this);
    deepLinks.reset();
    if (current && current.Get() != this) return;
    current.Reset();
    if (auto bar = BottomBar()) bar->Reset();
}

// Opens the first screen. The home screen is shown only if the bar has none yet: a rejected
// challenge, for example, brings up the matchups first, and home is then skipped. A received
// challenge goes the other way round, home first and the challenge over it.
void ShellContext::HandleEntry() {
    // Once routed, the hand-over's match exit and push note are not routed again.
    const bool route = !handOverRouted;
    // A screen the note opens over the home screen goes after it: the
    // bottom bar's home screen would take it away again.
    const bool overHome = route && transitionData && transitionData->SessionToLoad &&
                          transitionData->SessionToLoad->IsValid() &&
                          transitionData->SessionToLoad->Status == PLAYER_STATUS::received;
    if (route) {
        Engine::Spawn(HandleGameExitEntry(), GetGameObject());
        if (!overHome) HandlePushNoteEntry();
    }
    auto bar = BottomBar();
    if (bar && ActiveScreenKey(bar).empty()) {
        // On a recovery the home screen gets null instead of the old hand-over, so it does not
        // show that result a second time.
        bar->ShowScreen(HOME_SCREEN, route ? transitionData : std::shared_ptr<ShellTransitionData>());
        Engine::Spawn(Navigator::HandleEventJoinLink());
    }
    if (overHome) HandlePushNoteEntry();
}

// Picks the screen to return to after a game, by the type of session that was played. Challenge
// and watchable games go to the matchups, or to their tournament if they belonged to a special
// event. The other branches finish without waiting for anything.
Engine::Task<void> ShellContext::HandleGameExitEntry() {
    Engine::Ref<ShellContext> self(this);
    const auto exit = transitionData ? transitionData->GameExitTransitionData : nullptr;
    if (!exit) co_return;
    // Copied before the first wait, so the lookups below do not depend on transitionData, which a
    // push may swap in the meantime.
    const std::string specialEventId = exit->SpecialEventId;
    auto bar = BottomBar();
    switch (exit->PlaySessionType) {
        case UserPlaySessionType::arcade:
            if (bar) bar->ShowScreen(ARCADE_SCREEN);
            co_return;
        case UserPlaySessionType::tower:
            // Back on the ladder, which replays the result on the level and
            // the balance (the summary stays on top until it is closed).
            if (bar) bar->ShowScreen(TOWER_SCREEN, transitionData);
            co_return;
        case UserPlaySessionType::challenge:
        case UserPlaySessionType::watchable:
            break;
        default:
            co_return;  // the home screen finishes the post-game display
    }
    if (specialEventId.empty()) {
        if (bar) bar->ShowScreen(MATCHUPS_SCREEN);
        co_return;
    }
    // The events screen is opened before the tournament is loaded, so the player has a place to
    // land if the loading fails.
    if (bar) bar->ShowScreen(EVENTS_SCREEN);
    std::exception_ptr failure;
    try {
        auto events = ServiceLocator::Get<Services::SpecialEventsService>();
        if (!events) throw std::runtime_error("no special events service");
        auto all = co_await events->GetCurrentAndLastSpecialEvents();
        if (!self) co_return;
        Services::TournamentState state;
        // Starts from an empty event, so that a missing id after the loop means the lists did not
        // hold it.
        state.SpecialEvent.ResetState();
        for (const auto& e : all) {
            if (e.Id && *e.Id == specialEventId) {
                state.SpecialEvent = e;
                break;
            }
        }
        // An event the lists read before did not hold (an invite-only one the
        // player has joined since) is read by its id: never an empty screen.
        if (!state.SpecialEvent.Id || state.SpecialEvent.Id->empty()) {
            state.SpecialEvent = co_await events->GetSpecialEvent(specialEventId, false);
            if (!self) co_return;
        }
        // If the player has no session for this event, the screen is opened with the empty one.
        state.Session.ResetState();
        for (const auto& s : StateData::LastUser().Sessions) {
            if (s.SpecialEventData.Id && *s.SpecialEventData.Id == specialEventId) {
                state.Session = s;
                break;
            }
        }
        auto screens = Screens();
        if (!screens) throw std::runtime_error("no screen manager");
        using TournamentView = Views::ScreenView<Services::TournamentState>;
        // The manager is asked only after the waits above, since the screen on top may have
        // changed during them.
        auto* top = screens->ActiveScreen();
        if (top && top->GetGameObject().Name() == GAME_SUMMARY_SCREEN) {
            // The summary stays on top; the tournament shows when it closes.
            co_await screens->InsertViewAsync<TournamentView, Services::TournamentState>(TOURNAMENT_SCREEN,
                                                                                         std::move(state));
        } else {
            screens->ShowWithState<TournamentView, Services::TournamentState>(TOURNAMENT_SCREEN,
                                                                              std::move(state));
        }
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled task has to end as cancelled, not be logged as a failed load.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is reported outside the handler and only if the shell still exists, since the
    // logger is reached through it.
    if (failure && self) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            logger.Warn("Could not load TournamentScreen from leaving a Tournament game", e);
        }
    }
}

// Routes the session of a push note by its status: a received challenge opens the challenge
// screen, a rejected one the matchups, and other statuses do nothing. It reads transitionData
// only, so a caller with another session has to put it there first.
void ShellContext::HandlePushNoteEntry() {
    if (!transitionData || !transitionData->SessionToLoad || !transitionData->SessionToLoad->IsValid())
        return;
    const NWUser::PlaySession& session = *transitionData->SessionToLoad;
    logger.Info("Shell received SessionToLoad: {0}", DescribeSession(session));
    switch (session.Status) {
        case PLAYER_STATUS::received: {
            auto opponent = std::make_shared<Networking::NWPublicUserBrief>();
            opponent->PictureURL = session.OpponentPictureURL;
            opponent->Username = session.OpponentUsername;
            // Only the name and picture are taken from the session; rank and account are filled
            // with 0.
            opponent->Rank = 0;
            opponent->Account = 0;
            if (auto screens = Screens())
                screens->ShowWithState<Views::PvpScreenRoute::Screen, Views::PvpScreenRoute::State>(
                    PVP_SCREEN, std::move(opponent));
            break;
        }
        case PLAYER_STATUS::rejected:
            if (auto bar = BottomBar()) bar->ShowScreen(MATCHUPS_SCREEN);
            break;
        default:
            break;
    }
}

// Looks for a lost screen once per period until the shell is gone or about to unload. The wait
// comes first, which gives the screens opened on entry one period to appear.
Engine::Task<void> ShellContext::CheckBottomBarManager() {
    Engine::Ref<ShellContext> self(this);
    watchdogRunning = true;
    while (self && !willUnload) {
        co_await Engine::Delay(WATCHDOG_PERIOD_MS);
        // The shell may have been destroyed during the delay, so no member may be touched before
        // this test.
        if (!self) co_return;
        TryRecoverShell();
    }
    if (self) watchdogRunning = false;
}

// Brings a screen back when the stack is empty. It does nothing while a screen is active or the
// shell is unloading, when an empty stack is expected.
void ShellContext::TryRecoverShell() {
    auto screens = Screens();
    if (!screens || screens->ActiveScreen() || willUnload) return;
    auto bar = BottomBar();
    // The name is copied out before the Reset below, as it tells which screen to reopen.
    const std::optional<std::string> previous = bar ? bar->ActiveScreenName() : std::nullopt;
    std::string line = "There is no active screen on the shell";
    if (previous) line += ", previously on " + *previous;
    logger.Error(line);
    ++recoveries;
    // Without the reset the bar could still name a screen that is gone, and HandleEntry opens home
    // only when that name is empty.
    if (bar) bar->Reset();
    if (!previous || previous->empty()) {
        HandleEntry();
    } else if (bar) {
        bar->ShowScreen(*previous);
    }
    logger.Error("Shell has been recovered to screen " + ActiveScreenKey(BottomBar()));
}

// ---- pushes while the shell runs

void ShellContext::HandleDeepLink(const Services::MatchupDeepLink& linkData) {
    // There is a single waiting place. If B and C arrive while A is being routed, C replaces B,
    // and after A only C is routed.
    if (routingPush) {
        nextPush = linkData;  // the latest waits for the one being routed
        return;
    }
    Engine::Spawn(RoutePushWhileRunning(linkData), GetGameObject());
}

// Routes one push, then the one that arrived meanwhile, until none is waiting. The link is taken
// by value because the task outlives the call that started it.
Engine::Task<void> ShellContext::RoutePushWhileRunning(Services::MatchupDeepLink link) {
    Engine::Ref<ShellContext> self(this);
    routingPush = true;
    while (true) {
        std::exception_ptr failure;
        try {
            // The session the note names is looked up in a fresh user record.
            auto api = ServiceLocator::Get<Networking::INetworkApi>();
            if (api) {
                auto user =
                    co_await api->ExecuteRequest(std::make_shared<Networking::Requests::GetUserRequest>(
                        Networking::NWUserProjection::standard));
                if (!self) co_return;
                // Stored before the search below, so a session created after the last refresh can
                // be found. Without the network service the search uses the record already held.
                StateData::SetLastUser(std::move(user));
            }
            std::optional<NWUser::PlaySession> session;
            // A copy is kept rather than a pointer into the list, which is replaced with the next
            // user record.
            for (const auto& s : StateData::LastUser().Sessions)
                if (s.Id && *s.Id == link.SessionId) session = s;
            // A note is dropped without a message if its session is unknown or invalid, if the
            // shell is unloading, or if a game is running that it would interrupt.
            if (session && session->IsValid() && !willUnload &&
                !Games::Common::GameRunner::ActiveGameRunner()) {
                switch (link.PushNoteType) {
                    case NotificationType::ChallengeReceived:
                    case NotificationType::ChallengeExpiring:
                    case NotificationType::ChallengeDeclined:
                    case NotificationType::SpecialEventMatch: {
                        // HandlePushNoteEntry reads its session from transitionData, so a record
                        // with just this session stands in for the call and the old one is put
                        // back after it. The screen depends on the session's status, not on the
                        // type of note: a declined challenge leads to the matchups if its session
                        // is marked rejected.
                        auto record = std::make_shared<ShellTransitionData>();
                        record->SessionToLoad = *session;
                        auto kept = std::exchange(transitionData, record);
                        HandlePushNoteEntry();
                        transitionData = std::move(kept);
                        break;
                    }
                    case NotificationType::YourTurn:
                    case NotificationType::TurnExpiring:
                    case NotificationType::GameCompleted: {
                        auto active = std::make_shared<Networking::ActiveGameData>();
                        active->SessionId = session->Id;
                        active->LoadedGameId = session->Game;
                        active->GameType = session->GameType;
                        active->PlaySessionType = session->Type;
                        active->AdhocSpecialEventId = session->SpecialEventData.Id;
                        // Set before the navigation starts, so that the session to play is known
                        // by the time the game opens.
                        StateData::ActiveGameData = active;
                        co_await Navigator::GoToGame(session->GameType.value_or(""));
                        break;
                    }
                    default:
                        break;
                }
            }
        } catch (const Engine::OperationCanceledException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // Going to a game can destroy the shell, so this is tested before the logger or the
        // waiting push is used.
        if (!self) co_return;
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                logger.Warn("Could not route a push note in the shell: ", e);
            }
        }
        if (!nextPush) break;
        // Empties the waiting place while taking the push from it, so a further one can be stored
        // during this round.
        link = *std::exchange(nextPush, std::nullopt);
    }
    // Cleared once nothing is waiting; from now on HandleDeepLink starts a new task for the next
    // push.
    routingPush = false;
}

}  // namespace Quorvel::Shell
