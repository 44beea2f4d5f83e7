#pragma once
// Navigator: moves the app between its engine scenes.
//
// One scene loads at a time, in the background, with its activation held;
// the caller activates it with TransitionScene() once its own work is done:
//
//     if (co_await Navigator::LoadSceneAsync(NavLocations::Shell, data)) Navigator::TransitionScene();
//
// Each location applies its screen-sleep setting; each transition lets go of
// the assets nothing uses any more, and a location that requires it comes up
// behind the loading screen. A state object is handed
// from the scene that leaves to the scene that comes (GetStateTransitionData,
// taken once). UnloadApplication is the one way out of a running app state,
// to the landing page, the sign-in scene or the error page.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/scene/SceneManager.h"
#include "src/Shared/ApplicationError.h"
#include "src/Shared/Navigation/NavLocations.h"

namespace Quorvel::Common {

class Navigator {
public:
    // The alert of a join link whose access code names no event.
    static constexpr const char* UNKNOWN_ACCESS_CODE_TITLE = "Invalid Access Code";
    static constexpr const char* UNKNOWN_ACCESS_CODE_BODY = "The access code entered was not valid.";
    Navigator() = delete;

    struct NavConfig {
        std::string SceneName;
        int Timeout;  // screen sleep: -1 never, -2 the system's setting
        bool RequiresLoadingScreen;
        bool IsGame;
    };

    // The base of the state objects handed from one scene to the next.
    class StateTransitionData {
    public:
        virtual ~StateTransitionData() = default;
    };

    // The loading screen's text while a scene comes up behind it.
    static constexpr const char* LOADING_TEXT = "Quorveling...";

    static void Init();
    static Engine::Task<bool> LoadSceneAsync(NavLocations navToLoad,
                                             std::shared_ptr<StateTransitionData> transitionData = nullptr);
    static void TransitionScene();
    static Engine::Task<bool> LoadGameAsync(std::string gameName);
    static Engine::Task<void> GoToGame(std::string gameType, std::function<void()> callback = nullptr);
    static Engine::Task<bool> ReloadApplication();
    static Engine::Task<bool> GoBackSceneAsync();
    static int CurrentSceneTimeout();
    static void GoToUrl(const std::optional<std::string>& url);
    // Leaves the game scene for the shell: returns at once and runs on.
    static void UnloadGame(std::shared_ptr<StateTransitionData> transitionData);
    // Opens the special event of a stored access code (while in the shell).
    // One look-up runs at a time: a call while one runs returns at once, and
    // the running one looks again when it ends only if the stored code has
    // changed meanwhile, so a burst of links is one or two look-ups.
    static Engine::Task<void> HandleEventJoinLink();
    // Invite look-ups sent so far (what a burst of links costs shows here).
    static int JoinLinkLookUps() { return joinLookUps; }

    // Takes the waiting state when it is a T; otherwise leaves it in place.
    template <typename T>
    static std::shared_ptr<T> GetStateTransitionData() {
        auto typed = std::dynamic_pointer_cast<T>(transitionData);
        if (typed) transitionData.reset();
        return typed;
    }
    // The waiting state when it is a T, left in place for its taker.
    template <typename T>
    static std::shared_ptr<T> PeekStateTransitionData() {
        return std::dynamic_pointer_cast<T>(transitionData);
    }

    static Engine::Task<bool> UnloadApplication(ApplicationError error, bool wasErrorDriven = false,
                                                std::exception_ptr e = nullptr);

    static NavLocations ConvertToNavLocation(const std::string& sceneName);
    static NavLocations ConvertGameNameToNavLocation(const std::string& gameName);
    static bool IsNavLocationGame(NavLocations navLocation);
    static const std::vector<std::pair<NavLocations, NavConfig>>& SceneMap();

    // Moves on at every scene transition, every match leaving and every
    // unload: a routine that sees it moved while it waited has been
    // overtaken (the app went elsewhere meanwhile).
    static std::uint64_t SceneChanges() { return sceneChanges; }
    static NavLocations CurrentNavLocation() { return currentNavLocation; }
    static NavLocations PrevNavLocation() { return prevNavLocation; }
    static NavLocations CurrentLoadingScene() { return currentLoadingScene; }

    // Tests: back to the state of a new process (and the scene map's own
    // entries).
    static void Reset();
    // Tests: replaces the entry of one location until the next Reset.
    static void ReplaceNavConfig(NavLocations location, NavConfig config);

private:
    static Engine::Task<bool> LoadSceneDataAsync(NavLocations navToLoad);
    static Engine::Task<bool> LoadShellAsync();
    static Engine::Task<void> UnloadGameAsync(std::shared_ptr<StateTransitionData> transitionData);
    static bool IsSceneLoadComplete(const Engine::AsyncOperation& op);
    static Engine::Task<void> LookUpJoinLink(std::string code);
    static const NavConfig* Find(NavLocations location);

    static inline NavLocations prevNavLocation = NavLocations::None;
    // Counts every scene transition and every match leaving: a hand-over
    // that finds it moved on since its match was entered is stale.
    static inline std::uint64_t sceneChanges = 0;
    static inline bool unloadRunning = false;
    static inline NavLocations currentNavLocation = NavLocations::None;
    static inline std::optional<Engine::AsyncOperation> currentSceneHandle;
    static inline NavLocations currentLoadedScene = NavLocations::None;
    static inline NavLocations currentLoadingScene = NavLocations::None;
    static inline std::shared_ptr<StateTransitionData> transitionData;
    static inline bool joinLookUpRunning = false;
    static inline bool joinLinkAgain = false;
    static inline int joinLookUps = 0;
};

}  // namespace Quorvel::Common
