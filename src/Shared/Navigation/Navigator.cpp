/*
 * Moves the app between scenes in two steps: LoadSceneDataAsync loads a scene with its activation
 * held back, and TransitionScene later activates it and updates the previous and current
 * locations. Entering a game, leaving one, loading the shell and unloading the app are built from
 * these two, with server requests and dialogs in between. The coroutines share static members
 * without a lock, so they rely on running on one thread. sceneChanges is raised when the app
 * departs for another scene, and a coroutine that has waited compares it with an earlier snapshot
 * to learn whether another has moved the app meanwhile.
 */
#include "src/Shared/Navigation/Navigator.h"

#include "engine/core/Timing.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/scene/Templates.h"
#include "engine/system/Application.h"
#include "engine/system/Screen.h"
#include "src/Shared/Navigation/GameExitTransitionData.h"
#include "src/Shared/Navigation/NavException.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/GetAppDataRequest.h"
#include "src/Shared/Networking/Requests/GetCharityDataRequest.h"
#include "src/Shared/Networking/Requests/GetTowerDataRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common {
namespace {

const Utils::Logger& Log() {
    static const Utils::Logger logger(std::string("Quorvel.Common.Navigator"));
    return logger;
}

using Config = Navigator::NavConfig;

// The five game locations share one scene name, so a location gives its scene but the scene name
// does not give the game back. NavLocations::None has no entry, so a load of it fails;
// LoadGameAsync uses that for names that are no game.
std::vector<std::pair<NavLocations, Config>> DefaultMap() {
    return {
        {NavLocations::LandingPage, {"LandingPage", -2, false, false}},
        {NavLocations::AppEntry, {"AppEntry", -2, false, false}},
        {NavLocations::ErrorPage, {"ErrorPage", -2, false, false}},
        {NavLocations::SignUpOrLogIn, {"SignUpOrLogIn", -1, false, false}},
        {NavLocations::Shell, {"Shell", -2, false, false}},
        {NavLocations::AsteroidGame, {"Game", -1, false, true}},
        {NavLocations::TemplateGame, {"Game", -1, false, true}},
        {NavLocations::MagnetGame, {"Game", -1, false, true}},
        {NavLocations::ShootingGalleryGame, {"Game", -1, false, true}},
        {NavLocations::OmbritGame, {"Game", -1, false, true}},
        {NavLocations::TestGameScene, {"TestGameScene", -1, false, false}},
    };
}

std::vector<std::pair<NavLocations, Config>>& Map() {
    static std::vector<std::pair<NavLocations, Config>> map = DefaultMap();
    return map;
}

// Waits until the load is complete, checking every frame on the update
// segment (a load that ends is seen in the frame it ends, not up to a tenth
// of a second later); fails with a NavException when there is no load at all.
Engine::Task<bool> CreateLoadSceneTask(std::optional<Engine::AsyncOperation> operation) {
    Engine::TaskCompletionSource<bool> done;
    // The lambda captures nothing and takes what it needs as parameters: those live in the
    // coroutine's frame, while the lambda object is gone at the end of this statement. A capture
    // would dangle once the coroutine resumes on a later frame.
    Engine::Timing::RunCoroutine(
        [](std::optional<Engine::AsyncOperation> op,
           Engine::TaskCompletionSource<bool> d) -> Engine::Task<void> {
            if (!op || !op->Valid() || op->Failed()) {
                d.TrySetException(std::make_exception_ptr(
                    NavException("There was a problem when trying to load scene data")));
                co_return;
            }
            while (op->Progress() < 0.9f && !op->IsDone()) co_await Engine::Timing::WaitForOneFrame();
            if (op->Failed()) {
                d.TrySetException(std::make_exception_ptr(
                    NavException("There was a problem when trying to load scene data")));
            } else {
                d.TrySetResult(true);
            }
        }(std::move(operation), done),
        Engine::Segment::Update);
    co_return co_await done;
}

}  // namespace

// The names are also input: ConvertGameNameToNavLocation compares a game type's text with them, so
// renaming one changes which games can be started.
const char* ToString(NavLocations location) {
    switch (location) {
        case NavLocations::None:
            return "None";
        case NavLocations::AppEntry:
            return "AppEntry";
        case NavLocations::ErrorPage:
            return "ErrorPage";
        case NavLocations::LandingPage:
            return "LandingPage";
        case NavLocations::SignUpOrLogIn:
            return "SignUpOrLogIn";
        case NavLocations::Shell:
            return "Shell";
        case NavLocations::AsteroidGame:
            return "AsteroidGame";
        case NavLocations::MagnetGame:
            return "MagnetGame";
        case NavLocations::ShootingGalleryGame:
            return "ShootingGalleryGame";
        case NavLocations::OmbritGame:
            return "OmbritGame";
        case NavLocations::TestGameScene:
            return "TestGameScene";
        case NavLocations::TemplateGame:
            return "TemplateGame";
    }
    return "None";
}

const std::vector<std::pair<NavLocations, Config>>& Navigator::SceneMap() {
    return Map();
}

// Returns a pointer into the shared table, or null for a location without an entry.
// ReplaceNavConfig changes the entry in place and Reset replaces the whole vector, so the pointer
// must not be kept across a co_await.
const Config* Navigator::Find(NavLocations location) {
    for (const auto& [loc, config] : Map()) {
        if (loc == location) return &config;
    }
    return nullptr;
}

namespace {
void OnSingularLinkResolved(const Services::Events::SingularLinkResolved&) {
    Engine::Spawn(Navigator::HandleEventJoinLink());
}
}  // namespace

void Navigator::Init() {
    prevNavLocation = NavLocations::LandingPage;
    currentNavLocation = NavLocations::LandingPage;
    Engine::Screen::SetSleepTimeout(-2);
    if (auto bus = Services::ServiceLocator::Get<Services::IEventDispatchService>()) {
        bus->AddListener(
            Services::EventHandler<Services::Events::SingularLinkResolved>::Of(&OnSingularLinkResolved));
    }
}

void Navigator::UnloadGame(std::shared_ptr<StateTransitionData> transition) {
    Engine::Spawn(UnloadGameAsync(std::move(transition)));
}

Engine::Task<void> Navigator::UnloadGameAsync(std::shared_ptr<StateTransitionData> transition) {
    using Games::Common::GameExitTransitionData;
    // Raised before the first co_await, so that a GoToGame still in its 200 ms wait sees that the
    // match has left and skips its hand-over.
    ++sceneChanges;
    StateData::ActiveGameData.reset();
    // A match entered from the test scene goes back there, and no further.
    if (prevNavLocation == NavLocations::TestGameScene) {
        if (co_await LoadSceneAsync(NavLocations::TestGameScene, transition)) {
            TransitionScene();
            co_return;
        }
    }
    // The game scene is left whatever the server does: a failed user fetch
    // or shell load ends on the network error page with its message.
    std::exception_ptr failure;
    // C++ allows no co_await inside a catch handler, so the failure is kept and dealt with after
    // the block.
    try {
        auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::logic_error("Navigator: no request pipeline is bound");
        auto user = co_await Utils::TaskExtensions::RunInScope(
            api->ExecuteRequest(std::make_shared<Networking::Requests::GetUserRequest>(
                                    Networking::NWUserProjection::standard),
                                "UnloadGame", __FILE__, __LINE__),
            Services::TaskScope::Global);
        StateData::SetLastUser(user);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // -1 stands for a failure that carries no status. Status 0 is passed on as
        // NetworkConnectionUnavailable; -1 or 503, say, becomes Unknown.
        int status = -1;
        bool fatal = false;
        try {
            std::rethrow_exception(failure);
        } catch (const Networking::NetworkException& e) {
            status = e.StatusCode();
            fatal = e.IsFatal();
            Log().Error("Leaving the game: the user could not be fetched: ", e);
        } catch (const std::exception& e) {
            Log().Error("Leaving the game: the user could not be fetched: ", e);
        } catch (...) {
        }
        // A fatal failure has unloaded the app on its way here already.
        if (!fatal) {
            co_await UnloadApplication(
                status == 0 ? ApplicationError::NetworkConnectionUnavailable : ApplicationError::Unknown,
                true, failure);
        }
        co_return;
    }
    // Null when there is no transition or it is of another type; the summary is then skipped and
    // the shell load goes on.
    auto shell = std::dynamic_pointer_cast<Shell::ShellTransitionData>(transition);
    if (shell && shell->GameExitTransitionData &&
        shell->GameExitTransitionData->PlaySessionType != Networking::UserPlaySessionType::watchable &&
        shell->GameExitTransitionData->GameStatus.IsGameOver) {
        // A build without the summary's template goes to the shell without it.
        if (!Engine::Templates::Has(Views::ScreenManager::GAME_SUMMARY_SCREEN)) {
            Log().Warn("The match is over; there is no game summary screen to show, so the shell follows");
        } else if (auto screens = Services::ServiceLocator::Get<Views::ScreenManager>()) {
            screens->ShowWithState<Views::ScreenView<GameExitTransitionData>, GameExitTransitionData>(
                Views::ScreenManager::GAME_SUMMARY_SCREEN, *shell->GameExitTransitionData);
        }
    }
    // Tells whether a failed shell load has been dealt with. Say the count is 7: a failed request
    // makes LoadShellAsync call UnloadApplication, which raises it, and nothing more is done here.
    // A load refused because another was running leaves it at 7, and the app is unloaded below
    // unless the error page is up.
    const std::uint64_t beforeShell = sceneChanges;
    if (co_await LoadSceneAsync(NavLocations::Shell, transition)) {
        TransitionScene();
    } else if (sceneChanges == beforeShell && currentNavLocation != NavLocations::ErrorPage) {
        // The shell's own failures (and the fatal ones, which unload the app
        // wherever they fail) have left already; any other
        // refusal (another load running) must not leave the match on screen.
        co_await UnloadApplication(ApplicationError::Unknown, true, nullptr);
    }
}

namespace {
constexpr const char* ACCESS_CODE_KEY = "accessCode";
}  // namespace

// Handles one link at a time. A call arriving during a look-up sets joinLinkAgain and returns, and
// the running call goes round again: if the stored code was A and is now B, the second pass looks
// up B; if it is still A, the run ends. Outside the shell the code stays in the preferences for a
// later call.
Engine::Task<void> Navigator::HandleEventJoinLink() {
    if (joinLookUpRunning) {
        joinLinkAgain = true;
        co_return;
    }
    joinLookUpRunning = true;
    // Clears both flags on every way out, an exception from the look-up included;
    // joinLookUpRunning left set would turn away later links.
    struct EndsTheRun {
        ~EndsTheRun() { joinLookUpRunning = joinLinkAgain = false; }
    } endsTheRun;
    std::optional<std::string> lookedUp;
    do {
        joinLinkAgain = false;
        if (currentNavLocation != NavLocations::Shell || !Engine::Preferences::HasKey(ACCESS_CODE_KEY))
            co_return;
        std::string code = Engine::Preferences::GetString(ACCESS_CODE_KEY);
        // The code this run has looked up already is not asked for again.
        if (lookedUp == code) co_return;
        lookedUp = code;
        co_await LookUpJoinLink(code);
    } while (joinLinkAgain);
}

// Finds the event behind a code and opens its tournament screen. The stored code is kept when no
// events service is bound, when the event comes back without an id and when the request fails for
// another reason than an unknown code, so that a later call can try again.
Engine::Task<void> Navigator::LookUpJoinLink(std::string code) {
    ++joinLookUps;
    auto events = Services::ServiceLocator::Get<Services::SpecialEventsService>();
    if (!events) co_return;
    Networking::NWSpecialEvent specialEvent;
    bool unknownCode = false;
    try {
        specialEvent = co_await Utils::TaskExtensions::RunInScope(events->GetInviteOnlySpecialEvent(code),
                                                                  Services::TaskScope::Screen);
    } catch (const Networking::NetworkException& e) {
        // A code that names no event (the server's 404, or its invalid-code
        // error) is told once and forgotten; any other failure keeps it for a
        // later try.
        if (e.StatusCode() != 404 && e.ErrCode() != Networking::ErrCode::InviteCodeInvalid) throw;
        unknownCode = true;
    }
    if (unknownCode) {
        // Deleted before the alert is awaited: a new code stored while the alert is open then
        // survives.
        Engine::Preferences::DeleteKey(ACCESS_CODE_KEY);
        Utils::Logger("Navigator").Warn("A join link's access code names no event; the code is dropped");
        if (auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>())
            co_await dialogs->ShowAlertAsync(UNKNOWN_ACCESS_CODE_TITLE, UNKNOWN_ACCESS_CODE_BODY,
                                             std::vector<std::string>{"OK"});
        co_return;
    }
    if (!specialEvent.Id || specialEvent.Id->empty()) co_return;
    Services::TournamentState state;
    state.SpecialEvent = specialEvent;
    state.Session.ResetState();
    for (const auto& s : StateData::LastUser().Sessions) {
        if (s.SpecialEventData.Id == specialEvent.Id) {
            state.Session = s;
            break;
        }
    }
    state.FromLink = true;
    state.InviteCode = specialEvent.InviteCode.value_or("");
    if (auto screens = Services::ServiceLocator::Get<Views::ScreenManager>()) {
        // A second link to the event whose screen is on top opens no second one.
        auto* top = dynamic_cast<Views::ScreenView<Services::TournamentState>*>(screens->ActiveScreen());
        if (!top || top->State.SpecialEvent.Id != specialEvent.Id)
            screens->ShowWithState<Views::ScreenView<Services::TournamentState>, Services::TournamentState>(
                "TournamentScreen", state);
    }
    Engine::Preferences::DeleteKey(ACCESS_CODE_KEY);
}

void Navigator::ReplaceNavConfig(NavLocations location, NavConfig config) {
    for (auto& [loc, entry] : Map()) {
        if (loc == location) entry = std::move(config);
    }
}

// sceneChanges keeps its value: set back, it could come to equal the snapshot of a coroutine still
// waiting, which would then carry on as if nothing had moved. The listener added by Init stays on
// the bus as well.
void Navigator::Reset() {
    Map() = DefaultMap();
    prevNavLocation = currentNavLocation = currentLoadedScene = currentLoadingScene = NavLocations::None;
    currentSceneHandle.reset();
    transitionData.reset();
    joinLookUpRunning = joinLinkAgain = false;
    joinLookUps = 0;
    unloadRunning = false;
}

// A load whose activation is held back counts as complete from 0.9 on. Progress 0.89 without
// IsDone is not enough, and a failed operation is refused whatever its progress.
bool Navigator::IsSceneLoadComplete(const Engine::AsyncOperation& op) {
    return op.Valid() && !op.Failed() && (op.Progress() >= 0.9f || op.IsDone());
}

// Loads one scene at a time and leaves it waiting for TransitionScene. currentLoadingScene acts as
// the lock: it is checked and set with no co_await in between, and cleared after an exception too,
// since a value left behind would refuse later loads. A location without an entry leaves op empty,
// which comes back as a NavException and ends as false.
Engine::Task<bool> Navigator::LoadSceneDataAsync(NavLocations navToLoad) {
    if (currentLoadingScene != NavLocations::None) {
        Log().Error("Attempting to load 2 scenes at once. Loading {0} and attempting to load {1}",
                    ToString(currentLoadingScene), ToString(navToLoad));
        co_return false;
    }
    currentLoadingScene = navToLoad;
    // The earlier handle is dropped first, so after a failed load TransitionScene finds nothing
    // and does not activate an old scene.
    currentSceneHandle.reset();
    currentLoadedScene = NavLocations::None;
    bool result = false;
    std::optional<Engine::AsyncOperation> op;
    if (const Config* config = Find(navToLoad)) {
        op = Engine::SceneManager::LoadSceneAsync(config->SceneName);
        op->SetAllowSceneActivation(false);
    }
    try {
        co_await CreateLoadSceneTask(op);
        if (op && IsSceneLoadComplete(*op)) {
            currentSceneHandle = op;
            currentLoadedScene = navToLoad;
            result = true;
        }
    } catch (const NavException& e) {
        Log().Warn("Problem loading scene: {0}", e.Message());
        result = false;
    } catch (...) {
        currentLoadingScene = NavLocations::None;
        throw;
    }
    currentLoadingScene = NavLocations::None;
    co_return result;
}

// Needs a completed load; otherwise it logs and changes nothing. The recorded locations change at
// once, even when the scene comes up later behind the loading screen, so currentNavLocation can be
// ahead of what is shown.
void Navigator::TransitionScene() {
    if (!currentSceneHandle) {
        Log().Info("No scene data to use for transitions");
        return;
    }
    if (!IsSceneLoadComplete(*currentSceneHandle)) {
        Log().Info("Attempted to transition a scene before it had completed loading.");
        return;
    }
    ++sceneChanges;
    prevNavLocation = currentNavLocation;
    currentNavLocation = currentLoadedScene;
    const Config* config = Find(currentNavLocation);
    if (config) Engine::Screen::SetSleepTimeout(config->Timeout);
    Engine::Resources::UnloadUnusedAssets();
    if (config && config->RequiresLoadingScreen) {
        if (auto screens = Services::ServiceLocator::Get<Views::ScreenManager>()) {
            // The scene comes up behind the loading screen, once it shows.
            Engine::AsyncOperation handle = *currentSceneHandle;
            // The callback holds its own copy of the handle, because another load may have reset
            // currentSceneHandle by the time it runs.
            screens->ShowLoading(LOADING_TEXT, [handle]() mutable { handle.SetAllowSceneActivation(true); });
            return;
        }
    }
    currentSceneHandle->SetAllowSceneActivation(true);
}

// Loads without showing: the caller has to call TransitionScene after a true. transitionData is
// overwritten before the load is tried, so a refused load has replaced it too.
Engine::Task<bool> Navigator::LoadSceneAsync(NavLocations navToLoad,
                                             std::shared_ptr<StateTransitionData> transition) {
    transitionData = std::move(transition);
    if (navToLoad == NavLocations::Shell) co_return co_await LoadShellAsync();
    co_return co_await LoadSceneDataAsync(navToLoad);
}

// Fetches the four records together, stores them and loads the shell's scene. The caller must not
// transition after a false: on a failed request the move away from the current scene is made by
// UnloadApplication.
Engine::Task<bool> Navigator::LoadShellAsync() {
    using namespace Networking::Requests;
    auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::logic_error("Navigator: no request pipeline is bound");
    const char* file = __FILE__;
    // The four runs start inside ExecuteRequest; they are awaited in order.
    auto tower = Engine::Start(
        api->ExecuteRequest(std::make_shared<GetTowerDataRequest>(), "LoadShellAsync", file, __LINE__));
    auto app = Engine::Start(
        api->ExecuteRequest(std::make_shared<GetAppDataRequest>(), "LoadShellAsync", file, __LINE__));
    auto user = Engine::Start(
        api->ExecuteRequest(std::make_shared<GetUserRequest>(Networking::NWUserProjection::standard),
                            "LoadShellAsync", file, __LINE__));
    auto charity = Engine::Start(
        api->ExecuteRequest(std::make_shared<GetCharityDataRequest>(), "LoadShellAsync", file, __LINE__));
    std::exception_ptr firstFailure;
    // Waits for a run without letting its failure out, so that the other runs are waited for too.
    // The failure kept is the first in awaiting order, not in time: if charity fails early and
    // tower later, tower's is kept. The captured reference holds because the calls are awaited
    // while this frame is alive.
    auto settle = [&firstFailure](auto& run) -> Engine::Task<void> {
        try {
            co_await run.Wait(Engine::CancellationToken::None());
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    };
    co_await settle(tower);
    co_await settle(app);
    co_await settle(user);
    co_await settle(charity);
    // The results are stored when the four have succeeded, so a failed load does not leave new
    // records mixed with old ones.
    if (!firstFailure) {
        StateData::SetTowerData(tower.Result());
        StateData::AppData = app.Result();
        StateData::SetLastUser(user.Result());
        StateData::CharityData = charity.Result();
        co_return co_await LoadSceneDataAsync(NavLocations::Shell);
    }
    bool fatal = false;
    try {
        std::rethrow_exception(firstFailure);
    } catch (const Networking::NetworkException& e) {
        fatal = e.IsFatal();
        Log().Error("Error loading into the shell: ", e);
    }
    // A fatal failure (the sign-in refused, say) has been told and has
    // unloaded the app in the request pipeline already.
    if (fatal) co_return false;
    if (auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>()) {
        co_await dialogs->ShowError(firstFailure, std::string("loading into the shell!"));
    }
    co_await UnloadApplication(ApplicationError::Unknown, true, firstFailure);
    co_return false;
}

// Walks the enumerators by number from 0 to TemplateGame, 11, the last one; an enumerator added
// after it needs a new upper bound. The match is exact and covers other places as well: "Shell"
// gives Shell, which LoadGameAsync then turns away.
NavLocations Navigator::ConvertGameNameToNavLocation(const std::string& gameName) {
    for (int i = 0; i <= static_cast<int>(NavLocations::TemplateGame); ++i) {
        auto loc = static_cast<NavLocations>(i);
        if (gameName == ToString(loc)) return loc;
    }
    return NavLocations::None;
}

bool Navigator::IsNavLocationGame(NavLocations navLocation) {
    const Config* c = Find(navLocation);
    return c && c->IsGame;
}

// The last match wins. "Shell" gives Shell, but "Game" belongs to five entries and gives
// OmbritGame, the last of them in the default table.
NavLocations Navigator::ConvertToNavLocation(const std::string& sceneName) {
    NavLocations found = NavLocations::None;
    for (const auto& [loc, config] : Map()) {
        if (config.SceneName == sceneName) found = loc;
    }
    return found;
}

// Goes past LoadSceneAsync, so transitionData stays as it was. A name that is no game becomes
// None, and the result is false.
Engine::Task<bool> Navigator::LoadGameAsync(std::string gameName) {
    NavLocations loc = ConvertGameNameToNavLocation(gameName);
    if (!IsNavLocationGame(loc)) loc = NavLocations::None;
    co_return co_await LoadSceneDataAsync(loc);
}

Engine::Task<void> Navigator::GoToGame(std::string gameType, std::function<void()> callback) {
    bool loaded = co_await LoadGameAsync(gameType);
    if (!loaded) co_return;
    StateData::ResetLastXp();
    StateData::ResetRankUpSignals();
    TransitionScene();
    // Taken after TransitionScene has raised the count itself. If that made it 5 and
    // UnloadGameAsync runs during the delay, it is 6 or more afterwards and the hand-over is
    // skipped.
    const std::uint64_t entered = sceneChanges;
    co_await Engine::Delay(200);
    // A match that has left already (a loader failing at once) hands over
    // nothing: the shell it went back to keeps its screen and its watchdog.
    if (sceneChanges != entered || !IsNavLocationGame(currentNavLocation)) {
        Log().Info("The match left before it was handed over; the shell stays as it is");
        co_return;
    }
    if (callback) callback();
    if (auto bus = Services::ServiceLocator::Get<Services::IEventDispatchService>()) {
        bus->Dispatch(Services::Events::GameEntered{});
    }
}

Engine::Task<bool> Navigator::ReloadApplication() {
    co_return co_await LoadSceneAsync(NavLocations::AppEntry);
}

// Goes one step back, not down a history: from a Shell entered from LandingPage it leads to
// LandingPage, and prevNavLocation is then Shell, so a second call returns there.
Engine::Task<bool> Navigator::GoBackSceneAsync() {
    if (co_await LoadSceneAsync(prevNavLocation)) {
        TransitionScene();
        co_return true;
    }
    co_return false;
}

int Navigator::CurrentSceneTimeout() {
    const Config* c = Find(currentNavLocation);
    return c ? c->Timeout : -2;
}

void Navigator::GoToUrl(const std::optional<std::string>& url) {
    if (!url || url->empty()) {
        Log().Error("Cannot open empty url.", std::invalid_argument("url"));
        return;
    }
    // Only web links are handed to the platform: a link from the server must
    // not open local files or start other programs.
    if (url->rfind("http://", 0) != 0 && url->rfind("https://", 0) != 0) {
        Log().Warn("Not opening a link that is not http or https: {0}", url->substr(0, url->find(':')));
        return;
    }
    Engine::Application::OpenURL(*url);
}

// Leaves for the landing page, or after an error for the sign-in or error page. True also covers
// calls that changed no scene because an unload was running or the error page was already up;
// false means the target scene could not be loaded.
Engine::Task<bool> Navigator::UnloadApplication(ApplicationError error, bool wasErrorDriven,
                                                std::exception_ptr e) {
    // Requests that fail together (the shell's four reads when the sign-in
    // is refused) unload once: the first unload shows its failure, the
    // others join it.
    if (wasErrorDriven && unloadRunning) {
        Log().Info("The app is unloading already; {0} joins it", ToString(error));
        co_return true;
    }
    unloadRunning = true;
    // Runs on every way out, so an unload that returns early or throws does not make later ones
    // join it.
    struct EndsTheUnload {
        ~EndsTheUnload() { unloadRunning = false; }
    } endsTheUnload;
    // Raised before the dialog and the load are awaited, so that a coroutine holding a snapshot
    // notices the departure from here on.
    ++sceneChanges;
    NavLocations target = NavLocations::LandingPage;
    if (wasErrorDriven) {
        if (error == ApplicationError::LoginRequired) {
            if (auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>()) {
                co_await dialogs->ShowAlertAsync("Login Required",
                                                 "Your login has expired. Please log in again.", {});
            }
            target = NavLocations::SignUpOrLogIn;
        } else {
            // A further error on the error page records nothing, so the failure already recorded
            // remains.
            if (currentNavLocation == NavLocations::ErrorPage) co_return true;
            StateData::RecordException(e);
            StateData::ApplicationError = error;
            target = NavLocations::ErrorPage;
        }
    }
    if (auto bus = Services::ServiceLocator::Get<Services::IEventDispatchService>()) {
        bus->Dispatch(Services::Events::ApplicationUnload{});
    }
    bool loaded = co_await LoadSceneAsync(target);
    if (!loaded) {
        if (auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>()) {
            dialogs->ShowAlert("There was an error unloading the application!", "");
        }
        Log().Error("Unable to unload the application!");
        co_return false;
    }
    // Cleared after the load has succeeded: when it fails, the old scene stays up and this step
    // has not taken its data away.
    StateData::ClearAppData();
    if (auto sound = SoundManager::Instance) sound->KillAllAudio();
    if (auto screens = Services::ServiceLocator::Get<Views::ScreenManager>()) {
        // Awaited so that the loading screen has finished hiding before the new scene is
        // activated.
        auto hidden = screens->HideLoading();
        co_await hidden.Wait(Engine::CancellationToken::None());
    }
    TransitionScene();
    co_return true;
}

}  // namespace Quorvel::Common
