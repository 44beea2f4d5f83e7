/*
 * Routes an arriving player by what they left behind: a finished game leads to its results, an
 * unfinished match is rejoined or cancelled behind a loading overlay, and otherwise the idle
 * screen comes up. From there it starts matchmaking and keeps the featured event, the active
 * player count and the bet label current. OnStart subscribes and spawns the arrival routing,
 * Activate opens the screen for input, Update drives the idle refresh, and OnTeardown undoes the
 * subscriptions. Input is shut by a set of named locks and opens when the set is empty and the
 * screen is activated. Coroutines that use the screen after a wait hold an Engine::Ref to it and
 * test it on resuming, because the screen can be gone by then.
 */
#include "src/Shell/Home/HomeScreen.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Matchmaking/PowerPlaySettingsContainer.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Buttons/NoTargetButton.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Networking/Requests/CancelMatchRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Tower/MatchInfo.h"

namespace Quorvel::Shell::Home {

using namespace Common;
using namespace Common::Sequencing::Extensions::Async;
using Networking::NWSpecialEvent;
using Networking::NWUser;
using Networking::UserPlaySessionType;
using Services::EventHandler;
using Services::Events;
using Services::ServiceLocator;
using Services::TaskScope;
using Utils::TaskExtensions;

namespace {

template <typename T>
Engine::Task<T> InScreenScope(Engine::Task<T> task) {
    return TaskExtensions::RunInScope(std::move(task), TaskScope::Screen);
}

// Adapts a completion source to Task<void> so that InScreenScope can take it. The source comes by
// value, which puts it in the coroutine frame, where it lives as long as the wait does.
Engine::Task<void> WaitFor(Engine::TaskCompletionSource<bool> lifetime) {
    (void)co_await lifetime;
}

std::shared_ptr<Views::ScreenManager> Screens() {
    return ServiceLocator::Get<Views::ScreenManager>();
}

Views::Bars::TopBar* TopBarNow() {
    auto screens = Screens();
    return screens ? Views::Bars::ShellBars::TopBarOf(*screens) : nullptr;
}

// The generator is seeded once and kept between calls. An empty or reversed range gives low,
// because the distribution requires low <= high: (30, 30) and (30, 10) both return 30.
float RandomBetween(float low, float high) {
    static std::mt19937 random{std::random_device{}()};
    if (high <= low) return low;
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Gives 0 to bound - 1, so a bound of 500 yields 0 to 499. A bound of 1 or less gives 0, which
// also keeps an invalid range away from the distribution when a setting is zero or negative.
int RandomBelow(int bound) {
    static std::mt19937 random{std::random_device{}()};
    if (bound <= 1) return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

// Returns a pointer into user.Sessions, valid until that record is replaced, so callers copy the
// session at once. An absent id matches no session, even one that has no event id itself. The
// first match wins.
const NWUser::PlaySession* SessionOfEvent(const NWUser& user, const std::optional<std::string>& eventId) {
    for (const auto& s : user.Sessions)
        if (eventId && s.SpecialEventData.Id == eventId) return &s;
    return nullptr;
}

// Takes its arguments by value, so they stay alive in this frame while the handling waits. Callers
// save the exception and call this after their catch block, since co_await is not allowed inside a
// handler.
Engine::Task<void> Report(std::exception_ptr failure, std::string message, Utils::Logger logger, bool dialog,
                          Utils::Logger::Level level) {
    co_await Utils::ExceptionExtensions::StandardExceptionHandling(std::move(failure), std::move(message),
                                                                   std::move(logger), dialog, true, level);
}

// Rethrowing is how the text is reached, as an exception_ptr gives no direct access to its object.
// The pointer must not be null: rethrow_exception requires a real exception.
std::string MessageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// ---- input lock

void HomeScreen::SetInputEnabled(bool value, const std::string& caller) {
    // The bottom bar is shared between screens, so it is touched only while this screen holds it.
    // Otherwise a late load here would open or shut the bar under another screen.
    auto apply = [this](bool on) {
        if (auto screens = Screens(); screens && screens->HoldsBottomBar(*this))
            if (auto* bar = Views::Bars::ShellBars::BottomBarOf(*screens))
                bar->SetInputEnabled(on, true, false);
    };
    // Locks are counted by name, not by call: the same caller shutting input twice adds one lock,
    // and one release removes it. With "LoadFeaturedEvent" and "OnPlayButtonClicked" both in the
    // set, releasing the first leaves input shut. Releasing a name that was not held removes
    // nothing but still opens the screen if the set is empty, which Activate relies on.
    if (!value) {
        if (!inputDisabledCallers.insert(caller).second) return;
        View::SetInputEnabled(false);
        apply(false);
        return;
    }
    inputDisabledCallers.erase(caller);
    if (!inputDisabledCallers.empty()) return;
    // A load that ends while the enter transition runs leaves the screen shut:
    // a tap on play then would start a match before Activate has read the
    // player's level. Activate opens it.
    if (!activated) return;
    View::SetInputEnabled(true);
    apply(true);
    LogReadyOnce();
}

// The conditions can come true in different orders, so each place that may complete the last one
// calls this: SetInputEnabled, Activate and the end of LoadFeaturedEvent. The flag keeps the line
// to one per screen object.
void HomeScreen::LogReadyOnce() {
    if (readyLogged || !initialized || !activated || !inputDisabledCallers.empty() || !InputEnabled()) return;
    readyLogged = true;
    logger.Info(READY_LINE);
}

// ---- lifecycle

void HomeScreen::OnStart() {
    ScreenView::OnStart();
    started = true;
    // Absent unless the first-time guide runs.
    if (auto guide = ServiceLocator::TryGet<Ftue::FtueController>()) ftueController = guide.get();
    bus = ServiceLocator::Get<Services::IEventDispatchService>();
    if (bus) {
        // OnTeardown removes these listeners with handlers built again from the same object and
        // method, so a listener added here needs its matching removal there.
        bus->AddListener(
            EventHandler<Events::SpecialEventActionSelected>::Of(*this, &HomeScreen::EventCardSelected));
        bus->AddListener(
            EventHandler<Events::SpecialEventsDataUpdated>::Of(*this, &HomeScreen::HandleEventsUpdated));
    }
    if (powerPlaySettingsContainer) powerPlaySettingsContainer->Init();
    // The lambdas capture a bare this. Their handles are therefore kept in subscriptions, which
    // OnTeardown clears before the screen goes away.
    if (playButton) subscriptions.push_back(playButton->OnClick().Add([this] { OnPlayButtonClicked(); }));
    if (powerPlayButton)
        subscriptions.push_back(powerPlayButton->OnClick().Add([this] { ShowPowerPlaySettingsScreen(); }));
    if (eventContainerButton)
        subscriptions.push_back(eventContainerButton->OnClick().Add([this] { ShowEventsScreen(); }));
    if (auto* sound = SoundManager::Instance.Get())
        subscriptions.push_back(
            sound->MutedCallback.Add([this](bool muted) { ShouldPlayBackgroundMusic(muted); }));
    subscriptions.push_back(StateData::OnLastUserChange().Add(
        [this](const NWUser& oldUser, const NWUser& newUser) { OnLastUserChanged(oldUser, newUser); }));
    if (surgePanel) {
        surgePanel->Delimeters = {"h ", "m ", "s "};
        surgePanel->LeadingZeroes = false;
        subscriptions.push_back(surgePanel->OnStateChanged.Add(
            [this](Components::SpecialEventPanel::State) { OnSurgePanelStateChanged(); }));
        subscriptions.push_back(surgePanel->OnClick.Add([this] { OnSpecialEventBannerClicked(); }));
    }
    ForceLayoutUpdate();
    Engine::Spawn(InScreenScope(RefreshGoalCards()), GetGameObject());
    // Runs as its own task because it may wait for another screen to close, and start-up must not
    // wait with it.
    Engine::Spawn(InScreenScope(HandleExternalState()), GetGameObject());
}

void HomeScreen::Activate() {
    View::Activate();
    // The two skipped states look after the account themselves: HandleExternalState has already
    // called CheckAccount when it set INITIAL_LOAD, and CleanupGameResults calls it once the
    // reward has been shown. POST_GAME is left in place here so that HandleExternalState can still
    // see it after its wait.
    if (towerState != TowerState::INITIAL_LOAD && towerState != TowerState::POST_GAME) CheckAccount();
    if (towerState == TowerState::INITIAL_LOAD) towerState = TowerState::DEFAULT;
    PlayBackgroundMusic(true);
    SetPowerPlayContent();
    SetPlayLevelData(StateData::LastUser().Profile.DefaultMatchmakingLevel);
    // Set once the level is in place, and before SetInputEnabled, which refuses to open the screen
    // while this is false.
    activated = true;
    // The bottom bar a load shut during the enter transition opens with the screen.
    if (inputDisabledCallers.empty()) SetInputEnabled(true, "Activate");
    LogReadyOnce();
}

void HomeScreen::OnEnable() {
    ScreenView::OnEnable();
    WatchForFirstSight();
    // Drops locks left over from the last showing, whoever took them, such as the one PlayAsync
    // takes on the way to matchmaking. The load is spawned after this, so its own lock is not
    // wiped. Before the first load has completed nothing is spawned here, and Update starts that
    // one.
    inputDisabledCallers.clear();
    if (initialized) Engine::Spawn(InScreenScope(LoadFeaturedEvent()), GetGameObject());
}

void HomeScreen::Update() {
    if (!started || Engine::Time::GameTime() <= nextIdleRefreshTime) return;
    // One idle refresh: the featured event (which moves the time on) and
    // one read of the active players beside it.
    if (fetchingFeaturedEvent) return;
    Engine::Spawn(InScreenScope(LoadFeaturedEvent()), GetGameObject());
    if (!fetchingActiveUsers) Engine::Spawn(InScreenScope(GetActiveUsers()), GetGameObject());
}

// Logs once when the screen has really been drawn. The end-of-frame callback compares the
// renderer's frame count with the last one seen: going from 41 to 42 means this frame was drawn,
// while 41 again means it was not. The screen must also be active in the hierarchy and not fully
// transparent.
void HomeScreen::WatchForFirstSight() {
    // Set up when the screen is first enabled, in the frame it is presented
    // (its start comes a frame later): that frame may already draw it.
    if (shownLogged || shownWatch) return;
    drawnFramesSeen = Engine::Renderer::DrawnFrames();
    shownWatch = Engine::Runtime::OnPhase(Engine::Phase::EndOfFrame).Add([this] {
        if (shownLogged) return;
        const std::uint64_t drawn = Engine::Renderer::DrawnFrames();
        const bool drewThisFrame = drawn != drawnFramesSeen;
        // Stored before the early returns, so a frame drawn while the screen was hidden is not
        // mistaken later for one that showed it.
        drawnFramesSeen = drawn;
        if (!drewThisFrame || !GetGameObject().ActiveInHierarchy()) return;
        if (auto* group = AlphaGroup(); group && group->Alpha() <= 0) return;
        // The watch stays registered after this and returns at its first test; OnTeardown releases
        // it.
        shownLogged = true;
        logger.Info(SHOWN_LINE);
    });
}

void HomeScreen::OnTeardown() {
    ScreenView::OnTeardown();
    shownWatch = {};
    subscriptions.clear();
    stripSubscriptions.clear();
    cardClicks.clear();
    if (bus) {
        bus->RemoveListener(
            EventHandler<Events::SpecialEventActionSelected>::Of(*this, &HomeScreen::EventCardSelected));
        bus->RemoveListener(
            EventHandler<Events::SpecialEventsDataUpdated>::Of(*this, &HomeScreen::HandleEventsUpdated));
        bus.reset();
    }
    // No game time exceeds this value, so an Update that still comes through starts no new load.
    nextIdleRefreshTime = std::numeric_limits<double>::max();
    Sequencing::Tasks::KillActiveTasksForSource();
}

// With unlessPlaying the same clip is left running, so coming back to the screen does not restart
// it. Without it the clip is started even if it is the current one, as after unmuting or a
// cancelled search.
void HomeScreen::PlayBackgroundMusic(bool unlessPlaying) {
    auto* sound = SoundManager::Instance.Get();
    if (!sound || backgroundMusic.empty()) return;
    if (unlessPlaying && sound->MusicClip() && *sound->MusicClip() == backgroundMusic) return;
    sound->PlayBackgroundMusic(backgroundMusic);
}

void HomeScreen::ShouldPlayBackgroundMusic(bool isMuted) {
    if (!isMuted) PlayBackgroundMusic(false);
}

void HomeScreen::SetTopBarAutoUpdate(bool value) {
    if (auto* bar = TopBarNow()) bar->AutoUpdate = value;
}

// ---- arrival

Engine::Task<void> HomeScreen::HandleExternalState() {
    Engine::Ref<HomeScreen> self(this);
    if (State && State->GameExitTransitionData) {
        // Held in a local because OnMatchmakingCanceled may reset the State's own member while
        // this coroutine waits.
        const auto exit = State->GameExitTransitionData;
        if (exit->GameStatus.IsGameOver) SetupGameResults(*exit);
        auto screens = Screens();
        auto* top = screens ? screens->ActiveScreen() : nullptr;
        if (top && top != this) {
            if (exit->PlaySessionType == UserPlaySessionType::live && exit->GameStatus.IsWinner) {
                if (auto* bar = TopBarNow()) {
                    // The win is counted up once the summary has closed.
                    bar->AutoUpdate = false;
                    bar->SetUserInfo(StateData::PreGameAccount, StateData::LastUser().SecondaryAccount);
                }
            }
            co_await InScreenScope(WaitFor(top->LifetimeTask()));
            if (!self) co_return;
        }
        // The state is POST_GAME when SetupGameResults ran above, that is, when the exit data said
        // the game was over. An exit from a game still going ends here without results.
        if (towerState == TowerState::POST_GAME) co_await CleanupGameResults();
        co_return;
    }
    const auto status = StateData::LastUser().Play.Status;
    switch (status) {
        // These three statuses mean a match is pending or running, so the player may not start
        // another one until it is resolved.
        case PLAYER_STATUS::waiting_opponent:
        case PLAYER_STATUS::playing:
        case PLAYER_STATUS::confirmed:
            Engine::Spawn(HoldUserInteraction(status), GetGameObject());
            break;
        default:
            towerState = TowerState::INITIAL_LOAD;
            CheckAccount();
            PlayBackgroundMusic(true);
            break;
    }
}

void HomeScreen::SetupGameResults(const Games::Common::GameExitTransitionData&) {
    towerState = TowerState::POST_GAME;
}

Engine::Task<void> HomeScreen::CleanupGameResults() {
    Engine::Ref<HomeScreen> self(this);
    const auto exit = State ? State->GameExitTransitionData : nullptr;
    const bool won = exit && exit->GameStatus.IsWinner;
    const auto type = exit ? exit->PlaySessionType : UserPlaySessionType::unknown;
    // A Ref, because the bar can go away during the reward animations; it is tested again after
    // each of them.
    Engine::Ref<Views::Bars::TopBar> bar(TopBarNow());
    if (won &&
        (type == UserPlaySessionType::tower || type == UserPlaySessionType::challenge ||
         type == UserPlaySessionType::live) &&
        bar) {
        // A negative pre-game balance is passed as 0: with -1 before and 500 now, the bar gets 0
        // and 500.
        co_await bar->RewardBalance(std::max<std::int64_t>(0, StateData::PreGameAccount),
                                    StateData::LastUser().Account);
        if (bar) co_await bar->SetXpAndRank(StateData::LastUser(), true);
        // Comes before the test of self. HandleExternalState may have stopped the bar's updates,
        // and the bar can outlive this screen, so it must get them back even if the screen is
        // gone.
        if (bar) bar->AutoUpdate = true;
        if (!self) co_return;
    } else if (bar) {
        bar->AutoUpdate = true;
    }
    SetInputEnabled(true, "CleanupGameResults");
    towerState = TowerState::DEFAULT;
    PlayBackgroundMusic(true);
    CheckAccount();
}

// Tries the cheap answers first: load into a running game, then cancel a search. If neither
// settles it, the user record is read again in a loop. A confirmed match fits neither of the first
// two steps, so it goes straight to the loop. When the retries run out, or are set to 0, the
// application is unloaded.
Engine::Task<void> HomeScreen::HoldUserInteraction(PLAYER_STATUS status) {
    Engine::Ref<HomeScreen> self(this);
    auto screens = Screens();
    if (screens) screens->ShowLoading(LOADING_TEXT);
    bool resolved = co_await AttemptToResolveWithGameLoad(status);
    if (!self) co_return;
    if (!resolved) resolved = co_await AttemptToCancelMatchmakingForUser(status);
    if (!self) co_return;
    // Lives in the coroutine frame, since settings may refer to it through the waits of the retry
    // loop when no configuration is loaded.
    ApplicationConfigData defaults;
    const auto* config = Config::ApplicationConfig::Instance();
    const auto& settings = config && config->Data() ? *config->Data() : defaults;
    std::exception_ptr kept;
    for (int i = 0; !resolved && i < settings.RecoveryRetries; ++i) {
        auto [ok, failure] = co_await CheckUserStatus();
        if (!self) co_return;
        resolved = ok;
        // The first failure is the one handed to UnloadApplication; later ones are reported by
        // CheckUserStatus but not kept.
        if (failure && !kept) kept = failure;
        if (resolved) break;
        // The wait grows by one step per try up to the cap, and the jitter is added after the cap.
        // With a delay of 1000, a cap of 3000 and a jitter of 200, the base waits are 0, 1000,
        // 2000, 3000, 3000, each plus 0 to 199. The jitter keeps many clients from asking at the
        // same moment.
        const int wait = std::min(i * settings.RecoveryRetryDelay, settings.MaxRecoveryRetryDelay) +
                         RandomBelow(settings.MaxRecoveryRetryJitter);
        co_await Engine::Delay(wait);
        if (!self) co_return;
    }
    if (!resolved) co_await Navigator::UnloadApplication(ApplicationError::Unknown, true, kept);
    if (auto now = Screens()) {
        auto hidden = now->HideLoading();
        (void)co_await hidden;
    }
}

// Rejoins a match in progress and answers false for any status but playing, which tells the caller
// to try something else. The session is the first whose game equals the one in the play record; if
// none does, the reset record is used as it stands.
Engine::Task<bool> HomeScreen::AttemptToResolveWithGameLoad(PLAYER_STATUS status) {
    if (status != PLAYER_STATUS::playing) co_return false;
    const NWUser& user = StateData::LastUser();
    NWUser::PlaySession session{};
    session.ResetState();
    for (const auto& s : user.Sessions) {
        if (s.Game == user.Play.Game) {
            session = s;
            break;
        }
    }
    auto active = std::make_shared<Networking::ActiveGameData>();
    active->SessionId = session.Id;
    active->LoadedGameId = session.Game;
    active->GameType = session.GameType;
    // The session goes on as what it is (a tower or arcade match stays one).
    active->PlaySessionType =
        session.Type == UserPlaySessionType::unknown ? UserPlaySessionType::live : session.Type;
    // Published before navigation begins, so that it is in place for whatever the game load runs.
    StateData::ActiveGameData = active;
    logger.Info("Loading into game.");
    co_await Navigator::GoToGame(session.GameType.value_or(""));
    co_return true;
}

// Acts only on a search that has no opponent yet. The request names the first live session, or
// none if the user has no live one. The user record that comes back replaces the stored one, and
// its status decides the result.
Engine::Task<bool> HomeScreen::AttemptToCancelMatchmakingForUser(PLAYER_STATUS status) {
    if (status != PLAYER_STATUS::waiting_opponent) co_return false;
    Engine::Ref<HomeScreen> self(this);
    std::optional<std::string> sessionId;
    for (const auto& s : StateData::LastUser().Sessions) {
        if (s.IsLive) {
            sessionId = s.Id;
            break;
        }
    }
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        NWUser user = co_await api->ExecuteRequest(
            std::make_shared<Networking::Requests::CancelMatchRequest>(sessionId));
        if (!self) co_return false;
        StateData::SetLastUser(std::move(user));
        co_return co_await RouteBasedOnStatus(StateData::LastUser().Play.Status);
    } catch (const Networking::NetworkException& e) {
        // An opponent was found before the cancel arrived. That is not an error: false sends
        // HoldUserInteraction into its retry loop, which reads the new status and can load the
        // game.
        if (e.ErrorCodeValue() == static_cast<int>(Networking::ErrCode::AlreadyMatched)) co_return false;
        failure = std::current_exception();
    }
    if (self)
        co_await Report(failure, "Error attempting to cancel matchmaking: ", logger, false,
                        Utils::Logger::Level::Error);
    co_return false;
}

// Returns whether the status was settled, and the exception if the read failed. A null exception
// with false means the server answered but the match is still pending. Failures are caught here so
// that one bad read does not end the retry loop.
Engine::Task<std::pair<bool, std::exception_ptr>> HomeScreen::CheckUserStatus() {
    Engine::Ref<HomeScreen> self(this);
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        NWUser user = co_await InScreenScope(api->ExecuteRequest(
            std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::standard)));
        if (!self) co_return std::pair<bool, std::exception_ptr>{false, nullptr};
        StateData::SetLastUser(std::move(user));
        const bool resolved = co_await RouteBasedOnStatus(StateData::LastUser().Play.Status);
        co_return std::pair<bool, std::exception_ptr>{resolved, nullptr};
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        co_await Report(failure, "Error checking user status: ", logger, false, Utils::Logger::Level::Error);
    co_return std::pair<bool, std::exception_ptr>{false, failure};
}

// A status of waiting or confirmed comes back false from the game load step, so the caller keeps
// asking.
Engine::Task<bool> HomeScreen::RouteBasedOnStatus(PLAYER_STATUS status) {
    // No pending play, or a match that ended meanwhile: nothing to resolve.
    if (status == PLAYER_STATUS::unknown || status == PLAYER_STATUS::completed) {
        CheckAccount();
        co_return true;
    }
    co_return co_await AttemptToResolveWithGameLoad(status);
}

// ---- play

void HomeScreen::OnPlayButtonClicked() {
    Engine::Spawn(PlayAsync(), GetGameObject());
}

Engine::Task<void> HomeScreen::PlayAsync() {
    Engine::Ref<HomeScreen> self(this);
    auto auth = ServiceLocator::Get<Services::IAuthService>();
    // Tested before anything else, so that no match is started on a login about to run out.
    if (auth && auth->User().WillNeedReAuthSoon()) {
        co_await auth->LogoutAsync();
        co_await Navigator::UnloadApplication(ApplicationError::LoginRequired, true);
        co_return;
    }
    // Copied, because it is read again after the tutorial cards close, and the last user record
    // may have been replaced by then.
    const auto onboarding = StateData::LastUser().OnboardingGame;
    const bool given = !Networking::NWNulls::IsNull(onboarding) && !onboarding->empty();
    // The first-time guide, when it runs, leads the player instead of the cards.
    if (given && !ftueController) {
        auto assets = ServiceLocator::Get<Services::IAssetService>();
        auto dialogs = ServiceLocator::Get<Views::DialogManager>();
        std::optional<Views::TutorialConfig> tutorial;
        if (assets) tutorial = Views::TutorialConfig::Load(*assets, *onboarding);
        if (!tutorial) {
            // A missing tutorial is not a reason to stop: the match starts without the cards.
            logger.Warn("Could not load tutorial data for game id " + *onboarding);
        } else if (dialogs) {
            if (auto* cards = dialogs->ShowCards(tutorial->Data)) {
                auto closed = cards->LifetimeTask();
                (void)co_await closed;
            }
            if (!self) co_return;
        }
    }
    // Taken after the cards have closed, so that they are not shown with the screen locked and the
    // sign-in path above leaves no lock behind.
    SetInputEnabled(false, "OnPlayButtonClicked");
    towerState = TowerState::MATCHMAKING;
    Views::MatchmakingScreen::Config config;
    config.MatchType = UserPlaySessionType::live;
    // Taken after the last wait in this method, so the reference cannot be left pointing at a
    // record replaced in between.
    const NWUser& user = StateData::LastUser();
    // The empty level: no stake (a reset record's level is the null sentinel).
    config.LevelData.Level = 0;
    config.LevelData.Amount = 0;
    config.LevelData.Available = false;
    config.LevelData.UnlocksAtRank = 0;
    // Both conditions are needed for a stake. With a graduation rank of 5, a player of rank 4
    // starts at level 0 and amount 0, as does one of rank 5 who has the default level switched
    // off.
    if (user.Rank >= StateData::AppData.FtueGraduationRank && user.Profile.UseDefaultMatchmakingLevel) {
        config.LevelData.Level = matchContent ? matchContent->Level : data.Level;
        config.LevelData.Amount = matchContent ? matchContent->RiskAmount() : data.Amount;
    }
    config.PowerPlaySettingsText = powerPlaySettingsText;
    if (given) config.OverrideGameType = *onboarding;
    auto screens = Screens();
    if (!screens) co_return;
    // The callback holds the Ref instead of a bare this, since the screen may be destroyed before
    // the search is cancelled.
    screens->ShowWithState<Views::MatchmakingScreen, Views::MatchmakingScreen::Config>(
        MATCHMAKING_SCREEN, std::move(config), [self] {
            if (self) self->OnMatchmakingCanceled();
        });
}

void HomeScreen::OnMatchmakingCanceled() {
    towerState = TowerState::DEFAULT;
    PlayBackgroundMusic(false);
    SetInputEnabled(true, "OnMatchmakingCanceled");
    // Old exit data would send HandleExternalState down the after-game path again. With it gone,
    // the current play status decides, which matters if the match was made just before the cancel.
    if (State) State->GameExitTransitionData.reset();
    Engine::Spawn(InScreenScope(HandleExternalState()), GetGameObject());
}

// ---- featured event

Engine::Task<void> HomeScreen::LoadFeaturedEvent() {
    Engine::Ref<HomeScreen> self(this);
    fetchingFeaturedEvent = true;
    SetInputEnabled(false, "LoadFeaturedEvent");
    // A forced load bypasses the cache once.
    const bool force = std::exchange(forceEventUpdate, false);
    ++featuredEventLoads;
    if (force) ++forcedFeaturedEventLoads;
    std::exception_ptr failure;
    try {
        auto events = ServiceLocator::Get<Services::SpecialEventsService>();
        if (!events) throw std::runtime_error("no special events service");
        auto list = co_await InScreenScope(events->GetHomeSpecialEvents(force));
        if (!self) co_return;
        // An empty list is not a failure; the screen keeps the look it has.
        if (list.Count() > 0) {
            // Copied, as it is used again after the fades of CheckLiveSurge, which must finish
            // before the card is filled.
            NWSpecialEvent first = list[0];
            co_await CheckLiveSurge(first);
            if (!self) co_return;
            LoadEvents(first);
        }
    } catch (const Engine::OperationCanceledException&) {
        if (!self) co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Success, cancellation and failure all pass through here. After a failure the next try
    // therefore waits a full idle interval instead of starting on the next frame. The lock goes
    // before initialized is set, which is why LogReadyOnce is called again below.
    SetInputEnabled(true, "LoadFeaturedEvent");
    nextIdleRefreshTime = Engine::Time::GameTime() + RandomBetween(minIdleRefreshTime, maxIdleRefreshTime);
    initialized = true;
    fetchingFeaturedEvent = false;
    LogReadyOnce();
    // Comes last because it may wait on a dialog; by now input is open and the next refresh is
    // scheduled.
    if (failure) co_await Report(failure, MessageOf(failure), logger, true, Utils::Logger::Level::Warn);
}

void HomeScreen::ShowFeaturedCard(bool shown) {
    if (eventContainerRoot) eventContainerRoot->SetActive(shown);
}

// Sets the end state without animation. CheckActionFlags follows the switch of surgeContainer
// because it does nothing while that container is inactive.
void HomeScreen::SetSurgeLook(bool surge) {
    if (defaultBackground) defaultBackground->SetActive(!surge);
    if (surgeBackground) surgeBackground->SetActive(surge);
    ShowFeaturedCard(!surge);
    if (surgeContainer) surgeContainer->SetActive(surge);
    CheckActionFlags();
    isSurgeLive = surge;
}

// Moves between the normal and the surge look, fading when the look changes. Whatever path was
// taken, it ends by setting full opacity and calling SetSurgeLook, so the end state does not
// depend on which fades ran.
Engine::Task<void> HomeScreen::CheckLiveSurge(NWSpecialEvent specialEvent) {
    Engine::Ref<HomeScreen> self(this);
    const float d = defaultAnimationDuration;
    // Captures nothing and takes its arguments by value, so the coroutine does not depend on the
    // lambda object. A missing group finishes at once.
    auto fade = [](Engine::CanvasGroup* group, float to, float duration) -> Engine::Task<void> {
        if (!group) co_return;
        co_await Async(Sequencing::Tasks::Fade(*group, to, duration));
    };
    const bool cardShown = eventContainerRoot && eventContainerRoot->ActiveSelf();
    const bool surgeShown = surgeContainer && surgeContainer->ActiveSelf();
    if (specialEvent.Type == Networking::SpecialEventType::Surge) {
        // The first load skips the fades and snaps to the surge look, because initialized is still
        // false then. A surge already shown skips them too.
        if (!isSurgeLive && initialized) {
            if (cardShown) {
                co_await fade(eventCanvas, 0, d);
                if (!self) co_return;
                if (defaultBackground) defaultBackground->SetActive(false);
                if (surgeBackground) surgeBackground->SetActive(true);
                ShowFeaturedCard(false);
            }
            if (!surgeShown) {
                // Set before the container is switched on; otherwise it could be seen at its old
                // opacity before the fade starts.
                if (surgeCanvas) surgeCanvas->SetAlpha(0);
                if (surgeContainer) surgeContainer->SetActive(true);
                // Twice the length of the card's fade: with a duration of 0.5 the card leaves in
                // 0.5 and the surge arrives in 1.
                co_await fade(surgeCanvas, 1, 2 * d);
                if (!self) co_return;
            }
        }
        if (surgeCanvas) surgeCanvas->SetAlpha(1);
        SetSurgeLook(true);
        co_return;
    }
    if (isSurgeLive) {
        if (surgeShown) {
            co_await fade(surgeCanvas, 0, d);
            if (!self) co_return;
            if (defaultBackground) defaultBackground->SetActive(true);
            if (surgeBackground) surgeBackground->SetActive(false);
            if (surgeContainer) surgeContainer->SetActive(false);
        }
        // The card was hidden when the surge look was set, so it is brought back from transparent
        // after the surge has faded out.
        if (eventContainerRoot && !eventContainerRoot->ActiveSelf()) {
            if (eventCanvas) eventCanvas->SetAlpha(0);
            ShowFeaturedCard(true);
            co_await fade(eventCanvas, 1, d);
            if (!self) co_return;
        }
    }
    if (eventCanvas) eventCanvas->SetAlpha(1);
    SetSurgeLook(false);
}

// For a tournament it fills the card and remembers the event, so that a tap can open it directly.
// Other event types show just the prize title and amount.
void HomeScreen::LoadEvents(const NWSpecialEvent& specialEvent) {
    if (!Services::SpecialEventsService::IsTournament(specialEvent.Type)) {
        if (prizeTitle) prizeTitle->GetGameObject().SetActive(true);
        if (prizeAmount) prizeAmount->GetGameObject().SetActive(true);
        return;
    }
    specialEventId = specialEvent.Id;
    NWUser::PlaySession session{};
    // A player who has not joined the event has no session for it, and the reset record stands in
    // for one.
    session.ResetState();
    if (const auto* s = SessionOfEvent(StateData::LastUser(), specialEvent.Id)) session = *s;
    auto* provider = Services::SpecialEventsDataProvider::Instance();
    Services::SpecialEventCardState state{};
    Services::TournamentStateDefinition definition{};
    if (provider) {
        state = provider->GetEventCardStateFor(specialEvent, session);
        definition = provider->GetStateDefinitionFor(specialEvent, session);
    }
    if (profileImageContainer) profileImageContainer->SetActive(false);
    if (participants) {
        participants->GetGameObject().SetActive(true);
        if (provider) participants->SetText(provider->GetParticipantStringFor(specialEvent));
    }
    if (eventContainer) eventContainer->UpdateFor(specialEvent, session);
    // Two colours are read, so a shorter list leaves the gradient as it was. They are handed over
    // in reverse order: the second entry first.
    if (ctaBackground && definition.CardData.BGColors.size() >= 2)
        ctaBackground->SetColors(definition.CardData.BGColors[1], definition.CardData.BGColors[0]);
    if (ctaText) {
        ctaText->SetText(definition.CardText);
        ctaText->SetColor(definition.CardData.PrimaryTextColor);
    }
    if (ctaContainer) ctaContainer->SetActive(true);
    // The event's name is the server's text: shown as written, never read as tags.
    if (prizeTitle) prizeTitle->SetText(Engine::RichText::Escape(specialEvent.Name.value_or("")));
    if (eventContainer) eventContainer->SetPrizeAlignment(Engine::TextAnchor::MiddleCenter);
    // Cleared first, so the map holds just the event now on the card, and EventCardSelected
    // ignores ids from earlier loads.
    cachedEventState.clear();
    cachedEventState.emplace(specialEvent.Id.value_or(""), std::make_pair(state, specialEvent));
}

// Without a featured tournament this opens the events screen. With one it goes through the event
// bus, and the listener added in OnStart brings it back to EventCardSelected.
void HomeScreen::ShowEventsScreen() {
    if (!specialEventId) {
        if (auto bar = ServiceLocator::Get<Services::BottomBarService>()) bar->ShowScreen(EVENTS_SCREEN);
        return;
    }
    Events::SpecialEventActionSelected e;
    e.Id = *specialEventId;
    if (bus) bus->Dispatch(e);
}

void HomeScreen::EventCardSelected(const Events::SpecialEventActionSelected& e) {
    auto found = cachedEventState.find(e.Id);
    // An id that is not on this card is dropped, as the event can be raised for one this screen
    // has no data for.
    if (found == cachedEventState.end()) return;
    Services::TournamentState state;
    state.SpecialEvent = found->second.second;
    state.Session.ResetState();
    if (const auto* s = SessionOfEvent(StateData::LastUser(), state.SpecialEvent.Id)) state.Session = *s;
    if (auto screens = Screens())
        screens->ShowWithState<Views::ScreenView<Services::TournamentState>, Services::TournamentState>(
            TOURNAMENT_SCREEN, std::move(state));
}

// Sets a flag and starts nothing: the next load, from OnEnable or the idle refresh, takes it up.
// Several updates before that load therefore cost one forced request.
void HomeScreen::HandleEventsUpdated(const Events::SpecialEventsDataUpdated&) {
    forceEventUpdate = true;
}
void HomeScreen::OnSurgePanelStateChanged() {
    forceEventUpdate = true;
}
void HomeScreen::ForceEventUpdate() {
    forceEventUpdate = true;
}

void HomeScreen::OnSpecialEventBannerClicked() {
    if (auto bar = ServiceLocator::Get<Services::BottomBarService>())
        bar->ShowScreen(LEADERBOARD_SCREEN, Networking::LeaderboardType::surgeScore);
}

void HomeScreen::ShowPowerPlaySettingsScreen() {
    if (auto screens = Screens()) screens->Show(std::string(POWER_PLAY_SETTINGS_SCREEN));
}

// ---- active players

Engine::Task<void> HomeScreen::GetActiveUsers() {
    Engine::Ref<HomeScreen> self(this);
    fetchingActiveUsers = true;
    ++activeUserReads;
    std::exception_ptr failure;
    try {
        auto shared = ServiceLocator::Get<Services::SharedValueService>();
        if (!shared) throw std::runtime_error("no shared value service");
        // A failed read raises its failure: the count shown stays the last one
        // read, never the cache's empty record (which would format as "1").
        auto count = co_await InScreenScope(shared->GetOrThrow<Networking::ActiveUsersCount>(
            Services::SharedValueKeys::ACTIVE_USERS(), false));
        if (!self) co_return;
        // A negative count leaves the last text in place.
        if (activeUsersText && count.Count >= 0)
            activeUsersText->SetText(Utils::ConversionUtils::FormatIntK(static_cast<int>(count.Count), "1"));
        activeUsersErrorShown = false;
    } catch (const Engine::OperationCanceledException&) {
        if (!self) co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Cleared before the report, which may wait on a dialog; otherwise the count would not be
    // refreshed until that had ended.
    fetchingActiveUsers = false;
    // One dialog for a run of failed reads; the next success re-arms it.
    if (failure) {
        // The exchange returns the old flag. The first failure finds false and shows the dialog;
        // the second finds true and is reported without one.
        const bool dialog = !std::exchange(activeUsersErrorShown, true);
        co_await Report(failure, MessageOf(failure), logger, dialog, Utils::Logger::Level::Warn);
    }
}

// ---- account and play content

void HomeScreen::CheckAccount() {
    lastAccount = StateData::LastUser().Account;
    CheckActionFlags();
}

void HomeScreen::CheckActionFlags() {
    if (!surgeContainer || !surgeContainer->ActiveSelf() || !surgePanel) return;
    // Set before Refresh, so that the text it builds uses them.
    surgePanel->Delimeters = {"h ", "m ", "s "};
    surgePanel->LeadingZeroes = false;
    surgePanel->Refresh(true);
}

void HomeScreen::OnLastUserChanged(const NWUser& oldUser, const NWUser& newUser) {
    // Either change moves the level shown.
    if (oldUser.Profile.DefaultMatchmakingLevel != newUser.Profile.DefaultMatchmakingLevel ||
        oldUser.Profile.UseDefaultMatchmakingLevel != newUser.Profile.UseDefaultMatchmakingLevel)
        SetPlayLevelData(newUser.Profile.DefaultMatchmakingLevel);
}

// Fills data for the level and passes it on to matchContent. Level 0 means no stake, the maximum
// level gets an amount of -1 instead of a figure from the stages, and other levels are looked up
// there.
void HomeScreen::SetPlayLevelData(int level) {
    if (level == 0) {
        data.Level = 0;
        data.Amount = 0;
        data.Available = false;
        data.UnlocksAtRank = 0;
    } else if (level == StateData::AppData.MaxMatchmakingLevel) {
        data.Level = level;
        data.Amount = -1;
        data.Available = false;
        data.UnlocksAtRank = 0;
    } else {
        // The earliest stage that holds the level, the last record of it there.
        const auto& stages = StateData::TowerData().TowerStages;
        std::optional<Networking::LevelData> found;
        // Walks backwards without leaving the outer loop, so a match in an earlier stage
        // overwrites one from a later stage. If stages 1 and 4 both hold level 3, stage 4 is found
        // first and stage 1 replaces it. Testing before the decrement lets the unsigned index stop
        // at 0, and an empty list runs no pass.
        for (std::size_t i = stages.Count(); i-- > 0;) {
            const auto& stage = stages[i];
            // Also backwards, but it stops at the first hit: in a stage with levels 2, 3, 3 the
            // record at index 2 is taken.
            for (std::size_t j = stage.Count(); j-- > 0;) {
                if (stage[j].Level == level) {
                    found = stage[j];
                    break;
                }
            }
        }
        // A level found in no stage leaves the previous data unchanged.
        if (found) data = *found;
    }
    if (matchContent) matchContent->SetData(data, false);
}

// Levels count from 1 and the list from 0, so level 3 reads index 2. With 10 entries, levels 0 and
// 11 both give 0. The test for less than 1 comes first, so a negative level is not cast to a huge
// index.
std::int64_t HomeScreen::AmountOfLevel(int level) const {
    const auto& flat = StateData::FlattendLevelData();
    if (level < 1 || static_cast<std::size_t>(level) > flat.size()) return 0;
    return flat[static_cast<std::size_t>(level) - 1].Amount;
}

// Chooses the label of the power play button by rank, then by whether the default level is in use,
// then by balance and bet range. The order matters: a zero balance is dealt with before the range,
// whatever levels are set.
void HomeScreen::SetPowerPlayContent() {
    const NWUser& user = StateData::LastUser();
    const std::string color =
        powerPlaySettingsContainer
            ? Utils::ConversionUtils::Color32ToHex(powerPlaySettingsContainer->powerPlayColor.ToColor())
            : std::string("#FFFFFFFF");
    auto currency = ServiceLocator::Get<Services::CurrencyService>();
    // Stands in when no currency service is registered. It is declared here so that the reference
    // to it holds for the whole method.
    Services::CurrencyService fallback;
    const Services::CurrencyService& money = currency ? *currency : fallback;
    // Keeps the text as well as showing it, because PlayAsync hands the same wording to the
    // matchmaking screen.
    auto setLabel = [&](const std::string& text) {
        powerPlaySettingsText = text;
        if (powerPlayButton) powerPlayButton->SetLabel(text);
    };
    if (user.Rank < StateData::AppData.FtueGraduationRank) {
        setLabel(POWER_PLAY_LOCKED);
        if (powerPlaySettingsContainer) powerPlaySettingsContainer->ShowDisabledSettingsInfo(true);
        if (lowRankTag) lowRankTag->SetActive(true);
    } else {
        if (lowRankTag) lowRankTag->SetActive(false);
        if (!user.Profile.UseDefaultMatchmakingLevel) {
            setLabel(POWER_PLAY_OFF);
            if (powerPlaySettingsContainer) powerPlaySettingsContainer->ShowDisabledSettingsInfo(false);
        } else {
            const int defaultLevel = user.Profile.DefaultMatchmakingLevel;
            const int lowest = user.Profile.LowestMatchmakingLevel;
            const int highest = StateData::GetMaxLevelAvailable();
            // The upper end is the default level, limited to the highest level available: a
            // default of 8 with 5 available takes the amount of level 5. If either is below 1, the
            // amount is 0.
            const std::int64_t top =
                highest < 1 || defaultLevel < 1 ? 0 : AmountOfLevel(std::min(highest, defaultLevel));
            bool labelled = true;
            if (user.Account == 0) {
                setLabel(Utils::Format(POWER_PLAY_NO_BALANCE, color));
            } else if (lowest == 0 && defaultLevel >= 1) {
                // A lowest level of 0 sets no lower end, so the label names just the maximum.
                setLabel(Utils::Format(POWER_PLAY_MAX_BET, color, money.ToFormattedDefault(top)));
            } else if (defaultLevel < 1 || lowest < 1) {
                // No usable range can be formed, so the label and the settings info stay as they
                // were.
                labelled = false;
            } else {
                // With amounts of 100 at level 2 and 500 at level 5, levels 2 to 5 give the range
                // 100 to 500. If only level 2 is available, both ends come to 100 and the label
                // shows a single bet.
                const std::int64_t bottom = AmountOfLevel(lowest);
                // Both ends of the range in the one default format.
                if (bottom == top) {
                    setLabel(Utils::Format(POWER_PLAY_BET, color, money.ToFormattedDefault(top)));
                } else {
                    setLabel(Utils::Format(POWER_PLAY_BET_RANGE, color, money.ToFormattedDefault(bottom),
                                           money.ToFormattedDefault(top)));
                }
            }
            if (labelled && powerPlaySettingsContainer) powerPlaySettingsContainer->ShowActiveSettingsInfo();
        }
    }
    // Done last, after the label and the low-rank tag have changed, so the new sizes are laid out
    // at once.
    if (powerPlaySettingsContent)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*powerPlaySettingsContent);
}

}  // namespace Quorvel::Shell::Home
