#pragma once
// Engine::SceneManager: scenes are registered builders; loading one is
// asynchronous and, like the engine's, holds at progress 0.9 until its
// activation is allowed:
//
//     auto op = SceneManager::LoadSceneAsync("Shell");
//     op.SetAllowSceneActivation(false);
//     while (op.Progress() < 0.9f) co_await Engine::NextFrame();
//     op.SetAllowSceneActivation(true);
//     co_await op.Wait();
//
// The builder runs on the frame after the load starts, into a scene that is
// not active yet, so a failing builder (an exception) leaves the current
// scene untouched and the operation reports Failed(). Activation (on the
// frame after it is allowed) disables the old scene's objects (torn down and freed at the end of that
// frame, so pointers into them stay valid until then; DontDestroyOnLoad ones are kept), then wakes the
// new scene's objects (Awake, OnEnable) and writes "Scene activated: NAME" to the engine log.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/scene/Scene.h"

namespace Engine {

class GameObject;

class AsyncOperation {
public:
    struct State {
        std::string sceneName;
        float progress = 0;
        bool allowActivation = true;
        bool done = false;
        bool failed = false;
        std::string error;
        std::unique_ptr<Scene> pending;
        TaskCompletionSource<void> completion;
    };

    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool Valid() const { return static_cast<bool>(state_); }
    float Progress() const { return state_ ? state_->progress : 0.0f; }
    bool IsDone() const { return state_ && state_->done; }
    bool Failed() const { return state_ && state_->failed; }
    const std::string& Error() const { return state_->error; }
    bool AllowSceneActivation() const { return state_ && state_->allowActivation; }
    // Allowing a load held back from activation lets it activate in the
    // next frame, which (as the frames of any load) does not wait for its slot.
    void SetAllowSceneActivation(bool allow);
    const std::string& SceneName() const { return state_->sceneName; }
    // Ends when the operation is done (activated or failed).
    Task<void> Wait() const;

private:
    std::shared_ptr<State> state_;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static AsyncOperation LoadSceneAsync(const std::string& name);

    static Scene* ActiveScene();
    // The active scene and the scene of objects kept across loads.
    static std::vector<Scene*> LoadedScenes();
    static Scene* PersistentScene();

    // After each activation, with the new scene.
    static Event<Scene&>& SceneActivated();

    // Calls OnApplicationPause on every active component.
    static void SendApplicationPause(bool paused);

    // Tears every scene down (Runtime shutdown does it too).
    static void Reset();
};

}  // namespace Engine
