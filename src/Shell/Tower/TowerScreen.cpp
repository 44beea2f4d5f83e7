/*
 * Runs the stake ladder screen around one state value, towerState, which decides what an
 * activation, a balance change or an input switch may do. HandleExternalState picks the entry
 * path: replay a finished match, settle a play the server still holds open, or check the account
 * and open the ladder. A picked level goes through OnLevelSelected to matchmaking, and a cancel
 * there leads back to HandleExternalState. An empty account puts the tower into DEACTIVATED until
 * the zero balance panel completes or a changed balance triggers Refresh. Coroutines hold an
 * Engine::Ref to the screen and test it after waits, because the screen can be destroyed while
 * they are suspended.
 */
#include "src/Shell/Tower/TowerScreen.h"

#include <algorithm>
#include <random>

#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Requests/CancelRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Tower/BalanceController.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerListController.h"

namespace Quorvel::Shell::Tower {

using Common::StateData;
using Common::Networking::NWUser;
using Common::Networking::UserPlaySessionType;
using Common::Sequencing::Tasks;
using Common::Services::ServiceLocator;
using Games::Common::EndGameStatus;
namespace Async = Common::Sequencing::Extensions::Async;

namespace {

std::shared_ptr<Common::Views::ScreenManager> Screens() {
    return ServiceLocator::Get<Common::Views::ScreenManager>();
}

// Null when there is no screen manager, so callers test the result before use; TopBar follows the
// same rule.
Common::Views::Bars::BottomBar* BottomBar() {
    auto screens = Screens();
    return screens ? Common::Views::Bars::ShellBars::BottomBarOf(*screens) : nullptr;
}

Common::Views::Bars::TopBar* TopBar() {
    auto screens = Screens();
    return screens ? Common::Views::Bars::ShellBars::TopBarOf(*screens) : nullptr;
}

// How a finished match replays on the ladder: a win (on score or by the
// opponent's forfeit) paid twice the stake, a tie or a cancelled match gave
// it back, anything else kept it.
enum class Replay { Won, Refunded, Lost };

// A status not named here replays as a loss, so a new winning or refunding status must be added
// above or the replay starts from wrong balances.
Replay ReplayOf(EndGameStatus status) {
    switch (status) {
        case EndGameStatus::PlayerWonOnScore:
        case EndGameStatus::OpponentDidNotSubmit:
        case EndGameStatus::OpponentFailureToLoad:
            return Replay::Won;
        case EndGameStatus::ScoreTie:
        case EndGameStatus::PlayerCanceled:
        case EndGameStatus::OpponentCanceled:
            return Replay::Refunded;
        default:
            return Replay::Lost;
    }
}

// These are the statuses that send HandleExternalState to HoldUserInteraction instead of opening
// the ladder.
bool IsPending(TowerScreen::PLAYER_STATUS s) {
    return s == TowerScreen::PLAYER_STATUS::waiting_opponent || s == TowerScreen::PLAYER_STATUS::playing ||
           s == TowerScreen::PLAYER_STATUS::confirmed;
}

}  // namespace

// A key that was never written reads as 0, so a new install counts as not shown.
bool TowerScreen::HasShownRiskDialog() {
    return Engine::Preferences::GetInt(HAS_SHOWN_RISK_DIALOG_KEY, 0) == 1;
}

void TowerScreen::SetHasShownRiskDialog(bool value) {
    Engine::Preferences::SetInt(HAS_SHOWN_RISK_DIALOG_KEY, value ? 1 : 0);
}

std::shared_ptr<Games::Common::GameExitTransitionData> TowerScreen::ExitData() const {
    return State ? State->GameExitTransitionData : nullptr;
}

// HandleExternalState uses this test to freeze the top bar and CleanupGameResults uses it to
// release the bar. Both must ask the same question, or the bar could stay frozen on the old
// balance.
bool TowerScreen::PlayerWonStakedMatch() const {
    auto exit = ExitData();
    return exit && exit->GameStatus.IsWinner &&
           (exit->PlaySessionType == UserPlaySessionType::tower ||
            exit->PlaySessionType == UserPlaySessionType::challenge);
}

// The delay is bound to the token of life, which OnDestroy cancels, so a pending pause does not
// outlast the screen.
Engine::Task<void> TowerScreen::Wait(int milliseconds) {
    co_await Engine::Delay(milliseconds, life.Token());
}

void TowerScreen::OnStart() {
    ScreenView::OnStart();
    // Absent unless the first-time guide runs.
    if (auto guide = ServiceLocator::TryGet<Ftue::FtueController>()) ftueController = guide.get();
    if (inviteButton) inviteClick = inviteButton->OnClick().Add([this] { ShowInvite(); });
    userChange = StateData::OnLastUserChange().Add(
        [this](const NWUser& o, const NWUser& n) { SetupDailyPrize(o, n); });
    if (dailyPrizeButton) dailyPrizeClick = dailyPrizeButton->OnClick().Add([this] { ShowDailyPrize(); });
    // The subscription above reports later changes only, so the button is set up once here from
    // the current user.
    SetupDailyPrize(StateData::LastUser(), StateData::LastUser());
    levelSelected = MatchInfo::OnSelect().Add(
        [this](MatchInfo& info) { Engine::Spawn(OnLevelSelected(info), GetGameObject()); });
    if (auto* sound = Common::SoundManager::Instance.Get())
        muted = sound->MutedCallback.Add([this](bool isMuted) { ShouldPlayBackgroundMusic(isMuted); });
    if (specialEventPanel) {
        panelState = specialEventPanel->OnStateChanged.Add(
            [this](Common::Components::SpecialEventPanel::State s) { OnSpecialEventStatusChanged(s); });
        panelClick = specialEventPanel->OnClick.Add([this] { OnSpecialEventBannerClicked(); });
    }
    const auto& user = StateData::LastUser();
    // Taking the balance now means that ActivateAsync sees a change only when the account moves
    // after this point.
    lastKnownBalance = user.Account;
    if (balanceController) balanceController->SetUsername(user.Username.value_or(""));
    // Layout is brought up to date first, because HandleExternalState may zoom the list
    // immediately, without an animation that would give layout time to settle.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::Spawn(HandleExternalState(), GetGameObject());
}

void TowerScreen::OnDestroy() {
    // Pending waits are cancelled before the handlers are dropped. The subscriptions to StateData,
    // MatchInfo and the sound manager must be reset here, since those events are not owned by this
    // screen and would go on calling into it.
    life.Cancel();
    inviteClick.Reset();
    panelState.Reset();
    panelClick.Reset();
    levelSelected.Reset();
    muted.Reset();
    dailyPrizeClick.Reset();
    userChange.Reset();
    Tasks::KillActiveTasksForSource();
    ScreenView::OnDestroy();
}

Engine::Task<void> TowerScreen::HandleExternalState() {
    Engine::Ref<TowerScreen> self(this);
    if (auto exit = ExitData()) {
        // The replay's starting picture is laid out before any wait, so the ladder already shows
        // the old balances when a screen on top of it closes.
        if (exit->GameStatus.IsGameOver) SetupGameResults(*exit);
        auto screens = Screens();
        auto* active = screens ? screens->ActiveScreen() : nullptr;
        if (active && active != this && active->GetGameObject().Name() != TEMPLATE_KEY) {
            auto* topBar = TopBar();
            // The top bar is visible above the other screen, so it is held at the balance from
            // before the game. CleanupGameResults later counts it up and turns AutoUpdate back on.
            if (PlayerWonStakedMatch() && topBar) {
                topBar->AutoUpdate = false;
                topBar->SetUserInfo(StateData::PreGameAccount, StateData::LastUser().SecondaryAccount);
            }
            // The replay waits until the screen on top has ended, otherwise it would play unseen.
            auto lifetime = active->LifetimeTask();
            co_await lifetime;
            if (!self) co_return;
        }
    } else {
        const auto status = StateData::LastUser().Play.Status;
        if (IsPending(status)) {
            // HoldUserInteraction takes over completely: once the play is settled it reaches
            // CheckAccount through RouteBasedOnStatus, or it loads the game.
            Engine::Spawn(HoldUserInteraction(status), GetGameObject());
            co_return;
        }
        towerState = Shell::Tower::TowerState::INITIAL_LOAD;
        CheckAccount(true, false);
        PlayTowerMusic(false);
        co_return;
    }
    // Only SetupGameResults sets POST_GAME, so the replay runs just for a match that is over.
    if (towerState == Shell::Tower::TowerState::POST_GAME) co_await CleanupGameResults();
}

void TowerScreen::SetupGameResults(const Games::Common::GameExitTransitionData& gameData) {
    // Set first, because ActivateAsync leaves the account alone in this state and the replay keeps
    // control of the balances.
    towerState = Shell::Tower::TowerState::POST_GAME;
    SetInputEnabled(false);
    logger.Info("ZoomTo");
    if (listController) listController->ZoomTo(0.5f, true, StateData::GetMaxLevelAvailable());
    if (auto* bar = BottomBar()) bar->SetButtonBarVisible(false, true);
    if (balanceController) balanceController->SetState(BalanceController::State::FOCUSED, true);
    // The account already includes the result, so the earlier amounts are worked out backwards:
    // ladder is the balance before the stake, shown the balance after it was taken. With 100
    // before and a stake of 10, a win leaves 110 and gives 110 - 10 = 100 and 110 - 20 = 90; a
    // refund leaves 100 and gives 100 and 90; a loss leaves 90 and gives 90 + 10 = 100 and 90.
    const std::int64_t a = StateData::LastUser().Account;
    const std::int64_t v = gameData.LevelValue;
    std::int64_t ladder = a + v, shown = a;
    switch (ReplayOf(gameData.EndGameStatus)) {
        case Replay::Won:
            ladder = a - v;
            shown = a - 2 * v;
            break;
        case Replay::Refunded:
            ladder = a;
            shown = a - v;
            break;
        case Replay::Lost:
            break;
    }
    if (listController) listController->Refresh(ladder, true, false);
    if (balanceController) balanceController->SetBalanceAmount(shown, true);
}

Engine::Task<void> TowerScreen::CleanupGameResults() {
    Engine::Ref<TowerScreen> self(this);
    if (PlayerWonStakedMatch())
        if (auto* topBar = TopBar()) {
            // Spawned on the top bar and not awaited, so its count runs alongside the balance
            // count below. A negative starting amount is raised to 0.
            Engine::Spawn(topBar->RewardBalance(std::max<std::int64_t>(0, StateData::PreGameAccount),
                                                StateData::LastUser().Account),
                          topBar->GetGameObject());
            topBar->AutoUpdate = true;
        }
    // Awaited so that the ladder re-locks only after the new balance has been counted out; the
    // Refresh below then shows what that balance opens.
    if (balanceController)
        co_await Async::FutureAwaiter(
            balanceController->SetBalanceAmount(StateData::LastUser().Account, false));
    if (!self) co_return;
    co_await Wait(200);
    if (listController) listController->Refresh(-1, false, false);
    co_await Wait(500);
    co_await Wait(500);
    // Zooming in and bringing back the bottom bar start together, and Tasks::All holds the flow
    // until the slowest has finished. Input stays off until then.
    std::vector<Common::Sequencing::FutureRef<>> together;
    if (listController)
        together.push_back(listController->ZoomTo(1, false, StateData::GetMaxLevelAvailable()));
    if (auto* bar = BottomBar()) {
        together.push_back(bar->SetButtonBarVisible(true, false));
        together.push_back(bar->SetInputEnabled(true, false, true));
    }
    if (!together.empty()) co_await Async::FutureAwaiter(Tasks::All(std::move(together)));
    if (!self) co_return;
    SetInputEnabled(true);
    // From here on ActivateAsync compares balances again. This must precede CheckAccount, which
    // may set DEACTIVATED for an empty account; assigning DEFAULT afterwards would overwrite that.
    towerState = Shell::Tower::TowerState::DEFAULT;
    PlayTowerMusic(false);
    CheckAccount(true, false);
}

// Settles a play the server still reports, behind the loading view: first by loading the running
// game, then by cancelling the search, then by asking the server again up to RecoveryRetries
// times. If nothing settles it, the application is unloaded.
Engine::Task<void> TowerScreen::HoldUserInteraction(PLAYER_STATUS status) {
    Engine::Ref<TowerScreen> self(this);
    auto screens = Screens();
    if (screens) screens->ShowLoading(LOADING_TEXT);
    bool resolved = co_await AttemptToResolveWithGameLoad(status);
    if (!self) co_return;
    if (!resolved) resolved = co_await AttemptToCancelMatchmakingForUser(status);
    if (!self) co_return;
    // Works on a copy, and falls back to the default values when no configuration is present.
    Common::ApplicationConfigData config;
    if (auto* app = Common::Config::ApplicationConfig::Instance(); app && app->Data()) config = *app->Data();
    std::exception_ptr reported;
    static std::mt19937 jitter{std::random_device{}()};
    for (int i = 0; !resolved && i < config.RecoveryRetries; ++i) {
        auto [ok, e] = co_await CheckUserStatus();
        if (!self) co_return;
        resolved = ok;
        // The first error is kept, as later ones are often only its consequences. It stays null
        // when the checks succeed but the status never settles.
        if (!reported && e) reported = e;
        if (ok) break;
        // At least 1, because the distribution needs its lower bound not above its upper: a jitter
        // of 0 would ask for the range 0 to -1.
        const int spread = std::max(1, config.MaxRecoveryRetryJitter);
        // The delay grows with each round up to a cap, plus a random part that keeps clients from
        // retrying in step. With a delay of 1000 and a cap of 3000 the base is 0, 1000, 2000,
        // 3000, 3000; a jitter of 500 adds 0 to 499.
        const int wait = std::min(i * config.RecoveryRetryDelay, config.MaxRecoveryRetryDelay) +
                         std::uniform_int_distribution<int>(0, spread - 1)(jitter);
        co_await Wait(wait);
        if (!self) co_return;
    }
    if (!resolved)
        co_await Common::Navigator::UnloadApplication(Common::ApplicationError::Unknown, true, reported);
    if (auto s = Screens()) (void)s->HideLoading();
}

Engine::Task<bool> TowerScreen::AttemptToResolveWithGameLoad(PLAYER_STATUS status) {
    // False means not settled here, so the caller goes on to its next attempt.
    if (status != PLAYER_STATUS::playing) co_return false;
    // A copy, kept in the coroutine's frame: session points into its list and stays valid even if
    // the shared user is replaced meanwhile.
    const auto user = StateData::LastUser();
    const Common::Networking::NWUser::PlaySession* session = nullptr;
    for (const auto& s : user.Sessions)
        if (user.Play.Game && s.Game == user.Play.Game) {
            session = &s;
            break;
        }
    if (!session) {
        // Nothing to load: the ladder stays usable.
        logger.Error("The running match names no play session; nothing is loaded.");
        CheckAccount(true, false);
        co_return true;
    }
    auto data = std::make_shared<Common::Networking::ActiveGameData>();
    data->SessionId = session->Id;
    data->LoadedGameId = session->Game;
    data->GameType = session->GameType;
    data->PlaySessionType = UserPlaySessionType::tower;
    // Stored before the navigation starts, so the session data is in place by the time the game is
    // loaded.
    StateData::ActiveGameData = data;
    logger.Info("Loading into game.");
    co_await Common::Navigator::GoToGame(session->GameType.value_or(""));
    co_return true;
}

Engine::Task<bool> TowerScreen::AttemptToCancelMatchmakingForUser(PLAYER_STATUS status) {
    if (status != PLAYER_STATUS::waiting_opponent) co_return false;
    std::exception_ptr failure;
    NWUser user;
    try {
        auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        user = co_await api->ExecuteRequest(
            std::make_shared<Common::Networking::Requests::CancelRequestLevelsRequest>());
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation must pass through, so that the flow ends instead of being treated as a
        // failed request.
        throw;
    } catch (const Common::Networking::NetworkException& e) {
        // An opponent found in the meantime is a normal outcome and is not logged. False sends
        // HoldUserInteraction on to its status checks, where a status of playing loads the game.
        if (e.ErrCode() != Common::Networking::ErrCode::AlreadyMatched)
            Goals::Layout::LogException(logger, Common::Utils::Logger::Level::Error,
                                        "Error attempting to cancel matchmaking: ", std::current_exception());
        co_return false;
    }
    StateData::SetLastUser(user);
    co_return co_await RouteBasedOnStatus(StateData::LastUser().Play.Status);
}

// Returns whether the play is settled, together with the error if the request failed. A play that
// is still open gives false and a null error, which tells the retry loop to keep asking without
// anything to report.
Engine::Task<std::pair<bool, std::exception_ptr>> TowerScreen::CheckUserStatus() {
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        auto user =
            co_await api->ExecuteRequest(std::make_shared<Common::Networking::Requests::GetUserRequest>(
                Common::Networking::NWUserProjection::standard));
        StateData::SetLastUser(std::move(user));
    } catch (const Engine::OperationCanceledException&) {
        // Has to stand before the catch-all, which would otherwise turn a cancellation into one
        // more failed try.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Goals::Layout::LogException(logger, Common::Utils::Logger::Level::Error,
                                    "Error checking user status: ", failure);
        co_return std::pair<bool, std::exception_ptr>{false, failure};
    }
    // Outside the try block, so an error while routing reaches the caller and is not taken for a
    // failed status request.
    const bool resolved = co_await RouteBasedOnStatus(StateData::LastUser().Play.Status);
    co_return std::pair<bool, std::exception_ptr>{resolved, nullptr};
}

Engine::Task<bool> TowerScreen::RouteBasedOnStatus(PLAYER_STATUS status) {
    switch (status) {
        // No play, or a finished or refused one (what a cancel can leave):
        // nothing to wait for.
        case PLAYER_STATUS::unknown:
        case PLAYER_STATUS::completed:
        case PLAYER_STATUS::rejected:
        case PLAYER_STATUS::received:
            CheckAccount(true, false);
            co_return true;
        default:
            // Only playing is settled here, by loading the game. waiting_opponent and confirmed
            // give false, so the caller asks again later.
            co_return co_await AttemptToResolveWithGameLoad(status);
    }
}

Engine::Task<void> TowerScreen::OnLevelSelected(MatchInfo& selected) {
    Engine::Ref<TowerScreen> self(this);
    // The match content can be destroyed while a dialog or an upload is awaited, so it is held by
    // a Ref and tested along with the screen before it is used again.
    Engine::Ref<MatchInfo> info(&selected);
    auto auth = ServiceLocator::Get<Common::Services::IAuthService>();
    // A login about to expire could run out during the match, so the player is logged out and sent
    // to log in before anything is staked.
    if (auth && auth->User().WillNeedReAuthSoon()) {
        co_await auth->LogoutAsync();
        co_await Common::Navigator::UnloadApplication(Common::ApplicationError::LoginRequired, true);
        co_return;
    }
    const std::string tutorialGameId = StateData::LastUser().OnboardingGame.value_or("");
    const bool hasGameOverride = !tutorialGameId.empty();
    // The first-time guide, when it runs, leads the player instead of the cards.
    if (hasGameOverride && !ftueController) {
        auto assets = ServiceLocator::Get<Common::Services::IAssetService>();
        auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
        std::optional<Common::Views::TutorialConfig> tutorial;
        if (assets) tutorial = Common::Views::TutorialConfig::Load(*assets, tutorialGameId);
        if (tutorial && dialogs) {
            if (auto* cards = dialogs->ShowCards(tutorial->Data)) {
                auto closed = cards->LifetimeTask();
                // The cards must be closed before their asset is unloaded and the flow goes on.
                co_await closed;
            }
            if (assets) assets->UnloadAsset(tutorialGameId, Common::Views::TutorialConfig::FOLDER);
            if (!self || !info) co_return;
        } else {
            if (assets) assets->UnloadAsset(tutorialGameId, Common::Views::TutorialConfig::FOLDER);
            logger.Warn("Could not load tutorial data for game id " + tutorialGameId);
        }
    }
    if (info->RiskAmount() >= minRiskAmount && StateData::LastUser().Account < maxRiskAccount &&
        !HasShownRiskDialog()) {
        // Saved before the answer is known, so the warning appears once even if the player goes
        // back.
        SetHasShownRiskDialog(true);
        auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
        // 0 is the index of the first button, YES. Without a dialog manager the answer is also 0
        // and the match goes ahead unasked.
        const int answer =
            dialogs ? co_await dialogs->ShowAlertAsync(RISK_TITLE, RISK_TEXT, {"YES", "BACK"}) : 0;
        if (answer != 0 || !self || !info) co_return;
    }
    // Blocks a second selection during the upload and matchmaking; OnMatchmakingCanceled turns
    // input back on.
    SetInputEnabled(false);
    co_await Async::FutureAwaiter(info->UploadAmount());
    if (!self || !info) co_return;
    towerState = Shell::Tower::TowerState::MATCHMAKING;
    Common::Views::MatchmakingScreen::Config config;
    config.MatchType = UserPlaySessionType::tower;
    config.LevelData.Level = info->Level;
    config.LevelData.Amount = info->RiskAmount();
    config.LevelData.Available = false;
    config.LevelData.UnlocksAtRank = 0;
    // The onboarding game is forced whether or not its cards were shown, including when the
    // first-time guide is running.
    if (hasGameOverride) config.OverrideGameType = tutorialGameId;
    if (auto screens = Screens())
        screens->ShowWithState<Common::Views::MatchmakingScreen, Common::Views::MatchmakingScreen::Config>(
            Common::Views::MatchmakingScreen::TEMPLATE_KEY, std::move(config), [self] {
                if (self) self->OnMatchmakingCanceled();
            });
}

// Brings the ladder back to a selectable state, then asks HandleExternalState again, because the
// server may still report a pending play.
void TowerScreen::OnMatchmakingCanceled() {
    towerState = Shell::Tower::TowerState::DEFAULT;
    PlayTowerMusic(true);
    if (listController) listController->ClearSelectedButton();
    SetInputEnabled(true);
    // Old exit data must go before HandleExternalState runs, or it would replay the previous match
    // instead of looking at the current status.
    if (State) State->GameExitTransitionData.reset();
    Engine::Spawn(HandleExternalState(), GetGameObject());
}

void TowerScreen::CheckAccount(bool immediate, bool balanceChanged) {
    Engine::Spawn(CheckAccountAsync(immediate, balanceChanged), GetGameObject());
}

Engine::Task<void> TowerScreen::CheckAccountAsync(bool immediate, bool balanceChanged) {
    Engine::Ref<TowerScreen> self(this);
    // The panel reports its progress through this callback, possibly long after this coroutine has
    // ended, so the callback holds a Ref and not a bare pointer.
    const bool empty =
        balanceController && balanceController->HandlePossibleEmpty([self](ZeroBalancePanel::Status s) {
            if (self) self->OnZeroBalancePanelStatusChange(s);
        });
    if (empty) {
        SetDeactivated();
    } else {
        // The list moves only when the balance changed, so coming back to the screen otherwise
        // leaves the player's scroll position alone.
        if (balanceChanged && listController)
            co_await Async::FutureAwaiter(
                listController->ScrollToLevel(StateData::GetMaxLevelAvailable(), immediate));
        if (!self) co_return;
        CheckActionFlags();
    }
    // Marks the balance as handled, so the next ActivateAsync does not treat the same amount as a
    // change.
    lastKnownBalance = StateData::LastUser().Account;
}

void TowerScreen::Activate() {
    const bool first = !Initialized();
    ScreenView::Activate();
    (void)first;
    activatedOnce = true;
    Engine::Spawn(ActivateAsync(), GetGameObject());
}

Engine::Task<void> TowerScreen::ActivateAsync() {
    Engine::Ref<TowerScreen> self(this);
    // In these two states HandleExternalState or CleanupGameResults makes the account check
    // itself, so a second one here is skipped.
    if (towerState != Shell::Tower::TowerState::INITIAL_LOAD &&
        towerState != Shell::Tower::TowerState::POST_GAME) {
        const bool balanceChanged = lastKnownBalance != StateData::LastUser().Account;
        if (balanceChanged) {
            auto* panel = balanceController ? balanceController->Panel() : nullptr;
            // A busy panel is left to finish. lastKnownBalance stays as it was, so the change is
            // still noticed by a later activation unless the panel's completion has recorded it by
            // then.
            if (panel && panel->CurrentStatus() == ZeroBalancePanel::Status::Busy) co_return;
            co_await Refresh();
            if (!self) co_return;
        }
        CheckAccount(false, balanceChanged);
    }
    if (towerState != Shell::Tower::TowerState::DEACTIVATED && specialEventPanel) specialEventPanel->Show();
    // INITIAL_LOAD covers one activation only; the next one compares balances.
    if (towerState == Shell::Tower::TowerState::INITIAL_LOAD) towerState = Shell::Tower::TowerState::DEFAULT;
}

Engine::Task<void> TowerScreen::Refresh() {
    // Not awaited, so the list slides back while the balance counts up.
    if (towerState == Shell::Tower::TowerState::DEACTIVATED) Engine::Spawn(Reactivate(), GetGameObject());
    if (listController) listController->Refresh(-1, false, true);
    if (balanceController)
        co_await Async::FutureAwaiter(
            balanceController->SetBalanceAmount(StateData::LastUser().Account, false));
}

void TowerScreen::SetDeactivated() {
    // Repeated empty checks must not start the slide and the gradient again.
    if (towerState == Shell::Tower::TowerState::DEACTIVATED) return;
    towerState = Shell::Tower::TowerState::DEACTIVATED;
    if (listController) listController->Deactivate();
    if (specialEventPanel) specialEventPanel->Hide();
    AnimateGradient(SecondaryPair.first, SecondaryPair.second);
}

Engine::Task<void> TowerScreen::Reactivate() {
    if (towerState != Shell::Tower::TowerState::DEACTIVATED) co_return;
    Engine::Ref<TowerScreen> self(this);
    // Changed before the first wait, so a second call returns at the top while this one is still
    // animating. SetInputEnabled below also depends on it, since it skips the list while the state
    // is DEACTIVATED.
    towerState = Shell::Tower::TowerState::DEFAULT;
    if (listController) co_await Async::FutureAwaiter(listController->Reactivate());
    if (!self) co_return;
    if (specialEventPanel) specialEventPanel->Show();
    SetInputEnabled(true);
    AnimateGradient(PrimaryPair.first, PrimaryPair.second);
    co_await Wait(static_cast<int>(defaultAnimationDuration * 1000));
}

void TowerScreen::OnZeroBalancePanelStatusChange(ZeroBalancePanel::Status status) {
    switch (status) {
        case ZeroBalancePanel::Status::Completed:
            Engine::Spawn(OnZeroBalancePanelCompleted(), GetGameObject());
            break;
        case ZeroBalancePanel::Status::Busy:
            SetInputEnabled(false);
            break;
        default:
            SetInputEnabled(true);
            break;
    }
}

Engine::Task<void> TowerScreen::OnZeroBalancePanelCompleted() {
    Engine::Ref<TowerScreen> self(this);
    co_await Reactivate();
    if (!self) co_return;
    // Reactivate returns at once, without touching input, when the tower was not deactivated. This
    // call covers that case, since Busy had switched input off.
    SetInputEnabled(true);
    lastKnownBalance = StateData::LastUser().Account;
    CheckActionFlags();
}

void TowerScreen::CheckActionFlags() {
    if (specialEventPanel) specialEventPanel->Refresh(true);
}

void TowerScreen::SetInputEnabled(bool value) {
    ScreenView::SetInputEnabled(value);
    // A deactivated tower keeps the list's input as it is, even when the rest of the screen is
    // enabled for the zero balance panel.
    if (listController && towerState != Shell::Tower::TowerState::DEACTIVATED)
        listController->SetInputEnabled(value);
    if (auto* bar = BottomBar()) bar->SetInputEnabled(value, true, false);
    if (inviteButton) inviteButton->SetInteractive(value);
    if (specialEventPanelCanvas) {
        specialEventPanelCanvas->SetInteractable(value);
        specialEventPanelCanvas->SetBlocksRaycasts(value);
    }
}

void TowerScreen::AnimateGradient(Engine::Color top, Engine::Color bottom) {
    if (!backgroundGradient) return;
    // The engine's vertical gradient runs from its first colour at the bottom.
    Tasks::GradientTo(*backgroundGradient, {bottom, top}, defaultAnimationDuration);
}

void TowerScreen::OnSpecialEventStatusChanged(Common::Components::SpecialEventPanel::State state) {
    using PanelState = Common::Components::SpecialEventPanel::State;
    if (state == PanelState::ACTIVE_EVENT) {
        AnimateGradient(Engine::Color::Black(), PrimaryPair.second);
        if (inviteButton && inviteButton->GetGameObject().ActiveSelf()) {
            // The button can be destroyed before the fade ends, so the callback checks a Ref. It
            // is deactivated only after the fade, because an inactive object would vanish at once.
            Engine::Ref<Engine::GameObject> go(&inviteButton->GetGameObject());
            if (inviteCanvasGroup)
                Tasks::Fade(*inviteCanvasGroup, 0, defaultAnimationDuration)->Then([go] {
                    if (go) go->SetActive(false);
                });
            else
                go->SetActive(false);
        }
        return;
    }
    // Color2 is the top colour and Color1 the bottom one, matching the order AnimateGradient
    // passes. The test avoids a tween towards colours already shown, and a deactivated tower keeps
    // its secondary gradient.
    if (backgroundGradient && towerState != Shell::Tower::TowerState::DEACTIVATED &&
        (!(backgroundGradient->Color2() == PrimaryPair.first) ||
         !(backgroundGradient->Color1() == PrimaryPair.second)))
        AnimateGradient(PrimaryPair.first, PrimaryPair.second);
    if (inviteButton && !inviteButton->GetGameObject().ActiveSelf()) {
        // Activated before the fade, so that the fade in can be seen.
        inviteButton->GetGameObject().SetActive(true);
        if (inviteCanvasGroup) Tasks::Fade(*inviteCanvasGroup, 1, defaultAnimationDuration);
    }
}

void TowerScreen::OnSpecialEventBannerClicked() {
    if (auto bar = ServiceLocator::Get<Common::Services::BottomBarService>())
        bar->ShowScreen("LeaderboardScreen", Common::Networking::LeaderboardType::surgeScore);
}

void TowerScreen::ShowInvite() {
    if (auto screens = Screens())
        screens->ShowWithState<Common::Views::ScreenView<std::string>, std::string>(
            "InvitesScreen", StateData::AppData.ReferralLink.value_or(""));
}

void TowerScreen::ShowDailyPrize() {
    if (auto screens = Screens())
        screens->ShowWithState<Common::Views::ScreenView<bool>, bool>(
            "DailyPrizeScreen", StateData::LastUser().IsWeek1PrizeAvailable());
}

// Runs at start and on each user change; the previous user is not needed. The status text and
// particles are updated only while the button is shown.
void TowerScreen::SetupDailyPrize(const NWUser&, const NWUser& newUser) {
    if (!dailyPrizeButton) return;
    const bool has = newUser.HasWeek1Prizes();
    dailyPrizeButton->GetGameObject().SetActive(has);
    if (!has) return;
    const bool available = newUser.IsWeek1PrizeAvailable();
    if (dailyPrizeStatusText) dailyPrizeStatusText->SetText(available ? "CLAIM NOW!" : "CHECK BACK LATER");
    if (dailyPrizeParticles) dailyPrizeParticles->SetActive(available);
}

// Without always, a track that is already playing is left to run on instead of starting over. The
// return from matchmaking passes true to start it again in any case.
void TowerScreen::PlayTowerMusic(bool always) {
    auto* sound = Common::SoundManager::Instance.Get();
    if (!sound || !towerBackgroundMusic) return;
    if (always || sound->MusicClip() != towerBackgroundMusic)
        sound->PlayBackgroundMusic(towerBackgroundMusic);
}

void TowerScreen::ShouldPlayBackgroundMusic(bool isMuted) {
    // Muting needs nothing here; only unmuting starts the track.
    if (isMuted) return;
    if (auto* sound = Common::SoundManager::Instance.Get()) sound->PlayBackgroundMusic(towerBackgroundMusic);
}

}  // namespace Quorvel::Shell::Tower
