/*
 * Changes scenes in two steps: a load brings the engine's scene up to the point of activation and
 * parks its handle in static state, then TransitionScene releases that handle and updates the
 * current and previous locations. Every load ends up in LoadSceneDataAsync, which refuses a second
 * one while the first is in progress. A fixed table gives each location its scene name, sleep
 * timeout and game flag. A load must have succeeded before TransitionScene is called; with no
 * handle parked it only logs.
 */
#include "src/Shared/Navigator.h"

#include "engine/core/Timing.h"
#include "engine/system/Application.h"
#include "engine/system/Screen.h"
#include "src/Shared/NavException.h"
#include "src/Shared/StateData.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common {
namespace {

const Utils::Logger& Log() {
    static const Utils::Logger logger(std::string("Quorvel.Common.Navigator"));
    return logger;
}

using Config = Navigator::NavConfig;

// None has no entry, so a look-up of it finds nothing. The order matters to ConvertToNavLocation,
// because the five games share the scene name "Game".
const std::vector<std::pair<NavLocations, Config>>& Map() {
    static const std::vector<std::pair<NavLocations, Config>> map = {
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
    return map;
}

// Waits until the load is complete, polling every 0.1 s on the update
// segment; fails with a NavException when there is no load at all.
Engine::Task<bool> CreateLoadSceneTask(std::optional<Engine::AsyncOperation> operation) {
    Engine::TaskCompletionSource<bool> done;
    // The lambda captures nothing and takes its state as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would die with the lambda object at the first
    // suspension.
    Engine::Timing::RunCoroutine(
        [](std::optional<Engine::AsyncOperation> op,
           Engine::TaskCompletionSource<bool> d) -> Engine::Task<void> {
            if (!op || !op->Valid() || op->Failed()) {
                d.TrySetException(std::make_exception_ptr(
                    NavException("There was a problem when trying to load scene data")));
                co_return;
            }
            for (;;) {
                // IsSceneLoadComplete uses the same 0.9 threshold, so change both together. With
                // 0.8 here, a load seen at 0.85 would end the wait and then be turned down by the
                // caller's check.
                if (op->Progress() >= 0.9f || op->IsDone()) {
                    if (op->Failed()) {
                        d.TrySetException(std::make_exception_ptr(
                            NavException("There was a problem when trying to load scene data")));
                    } else {
                        d.TrySetResult(true);
                    }
                    co_return;
                }
                co_await Engine::Timing::WaitForSeconds(0.1);
                if (op->Failed()) continue;
            }
        }(std::move(operation), done),
        Engine::Segment::Update);
    co_return co_await done;
}

}  // namespace

// These strings are also the keys that ConvertGameNameToNavLocation compares with, so changing one
// changes which game name is accepted.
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

// The pointer refers into the static table and stays valid; it is null for a location without an
// entry.
const Config* Navigator::Find(NavLocations location) {
    for (const auto& [loc, config] : Map()) {
        if (loc == location) return &config;
    }
    return nullptr;
}

// Both locations start at the landing page, so going back before any transition loads that page
// again.
void Navigator::Init() {
    prevNavLocation = NavLocations::LandingPage;
    currentNavLocation = NavLocations::LandingPage;
    Engine::Screen::SetSleepTimeout(-2);
}

void Navigator::Reset() {
    prevNavLocation = currentNavLocation = currentLoadedScene = currentLoadingScene = NavLocations::None;
    currentSceneHandle.reset();
    transitionData.reset();
}

bool Navigator::IsSceneLoadComplete(const Engine::AsyncOperation& op) {
    return op.Valid() && !op.Failed() && (op.Progress() >= 0.9f || op.IsDone());
}

Engine::Task<bool> Navigator::LoadSceneDataAsync(NavLocations navToLoad) {
    // currentLoadingScene doubles as the lock. It is set before the first suspension, so a second
    // caller finds it taken and gets false without disturbing the running load's handle.
    if (currentLoadingScene != NavLocations::None) {
        Log().Error("Attempting to load 2 scenes at once. Loading {0} and attempting to load {1}",
                    ToString(currentLoadingScene), ToString(navToLoad));
        co_return false;
    }
    currentLoadingScene = navToLoad;
    // Dropping the old handle first means a failed load leaves nothing behind that TransitionScene
    // could activate by mistake.
    currentSceneHandle.reset();
    currentLoadedScene = NavLocations::None;
    bool result = false;
    std::optional<Engine::AsyncOperation> op;
    // A location without an entry leaves op empty; CreateLoadSceneTask then fails with a
    // NavException, which is caught below and becomes false.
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
        // Other exceptions go on to the caller, but the lock must be released first, or every
        // later load would be refused.
        currentLoadingScene = NavLocations::None;
        throw;
    }
    currentLoadingScene = NavLocations::None;
    co_return result;
}

void Navigator::TransitionScene() {
    if (!currentSceneHandle) {
        Log().Info("No scene data to use for transitions");
        return;
    }
    if (!IsSceneLoadComplete(*currentSceneHandle)) {
        Log().Info("Attempted to transition a scene before it had completed loading.");
        return;
    }
    // Save the current location before overwriting it. Going from AppEntry to Shell leaves
    // AppEntry as the previous location, which is what GoBackSceneAsync loads.
    prevNavLocation = currentNavLocation;
    currentNavLocation = currentLoadedScene;
    if (const Config* config = Find(currentNavLocation)) {
        Engine::Screen::SetSleepTimeout(config->Timeout);
        // No location needs the loading screen before its activation.
    }
    // Activation comes last, so the locations and the sleep setting are already updated when the
    // new scene is let in.
    currentSceneHandle->SetAllowSceneActivation(true);
}

Engine::Task<bool> Navigator::LoadSceneAsync(NavLocations navToLoad,
                                             std::shared_ptr<StateTransitionData> transition) {
    // Stored before the load starts; a null argument discards any state still waiting from an
    // earlier load.
    transitionData = std::move(transition);
    if (navToLoad == NavLocations::Shell) co_return co_await LoadShellAsync();
    co_return co_await LoadSceneDataAsync(navToLoad);
}

Engine::Task<bool> Navigator::LoadShellAsync() {
    // FIXME: fetch tower, app, user and charity data first, once the requests land.
    co_return co_await LoadSceneDataAsync(NavLocations::Shell);
}

NavLocations Navigator::ConvertGameNameToNavLocation(const std::string& gameName) {
    // The scan covers the values from 0 to TemplateGame, so a location numbered above that would
    // not be found by name.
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

NavLocations Navigator::ConvertToNavLocation(const std::string& sceneName) {
    NavLocations found = NavLocations::None;
    for (const auto& [loc, config] : Map()) {
        // There is no early exit, so the last match wins: "Game" gives OmbritGame, the last of the
        // game entries.
        if (config.SceneName == sceneName) found = loc;
    }
    return found;
}

Engine::Task<bool> Navigator::LoadGameAsync(std::string gameName) {
    NavLocations loc = ConvertGameNameToNavLocation(gameName);
    // "Shell" converts to a real location but is not a game, so it becomes None, and loading None
    // returns false.
    if (!IsNavLocationGame(loc)) loc = NavLocations::None;
    co_return co_await LoadSceneDataAsync(loc);
}

Engine::Task<void> Navigator::GoToGame(std::string gameType, std::function<void()> callback) {
    bool loaded = co_await LoadGameAsync(gameType);
    // After a failed load the XP and rank-up state stay untouched and the callback is not run.
    if (!loaded) co_return;
    StateData::ResetLastXp();
    StateData::ResetRankUpSignals();
    TransitionScene();
    co_await Engine::Delay(200);
    if (callback) callback();
    // FIXME: publish Events::GameEntered once the game session lands.
}

Engine::Task<bool> Navigator::ReloadApplication() {
    co_return co_await LoadSceneAsync(NavLocations::AppEntry);
}

Engine::Task<bool> Navigator::GoBackSceneAsync() {
    // The transition swaps the two locations, so a second call returns to the starting point. No
    // state is passed, so any waiting state is cleared.
    if (co_await LoadSceneAsync(prevNavLocation)) {
        TransitionScene();
        co_return true;
    }
    co_return false;
}

int Navigator::CurrentSceneTimeout() {
    const Config* c = Find(currentNavLocation);
    // The fallback for a location without an entry is the same value Init sets.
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

Engine::Task<bool> Navigator::UnloadApplication(ApplicationError, bool, std::exception_ptr) {
    // FIXME: built with the view framework (alerts, loading screen).
    co_return false;
}

}  // namespace Quorvel::Common
