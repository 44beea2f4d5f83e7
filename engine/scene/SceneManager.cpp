/*
 * Runs the scene layer from the runtime's frame phases. The Update phase first steps pending loads
 * and then runs Start and Update on registered components, and the late phase runs LateUpdate. The
 * end of the frame works off queued destruction, then tears down replaced scenes, then closes the
 * gaps in the component registry. All these steps share one SceneState, and Hook attaches them to
 * the runtime on first use.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneInternal.h"

namespace Engine {
namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    // Scenes replaced during this frame: disabled at once, torn down and
    // freed at the end of the frame, so pointers into them stay valid.
    std::vector<std::unique_ptr<Scene>> retired;
    // Set before a builder runs and reset when it returns; while it is set, SceneForNewRoots puts
    // new root objects here instead of in the active scene.
    Scene* building = nullptr;
    // Not owning. Each component stores its slot number in registryIndex_, so entries must not
    // move while a walk is running.
    std::vector<Component*> registry;
    bool registryHasHoles = false;
    // The flag is worked out when the target is queued and selects the cast in
    // ProcessDestroyQueue.
    std::vector<std::pair<Ref<Object>, bool>> destroyQueue;  // (target, is game object)
    std::vector<std::shared_ptr<AsyncOperation::State>> loads;
    Event<Scene&> activated;
    std::vector<Subscription> subs;
    bool hooked = false;
};

SceneState& S() {
    static SceneState s;
    return s;
}

// Creates whichever of the two scenes is absent, so the getters below never return null, even
// after Reset.
void EnsureScenes() {
    auto& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

}  // namespace

class SceneCore {
public:
    static void TearDownScene(Scene& scene) {
        // Tear down every root, then free them.
        for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
            // Every root is torn down before one is freed, so callbacks can still reach objects
            // under roots already handled. The index loop tolerates roots added meanwhile.
            if (scene.roots_[i]->IsAlive()) scene.roots_[i]->Teardown();
        }
        scene.roots_.clear();
    }

    // Moves each load on by at most one step per frame: build, then activate. A load requested in
    // an Update callback of frame 10 is built in frame 11, at progress 0.9, and activated in frame
    // 12. If two built loads may activate in the same frame, they do so in request order, and the
    // earlier one is retired at once.
    static void StepLoads() {
        auto& s = S();
        auto loads = s.loads;  // activation may start another load
        for (auto& op : loads) {
            if (op->done) continue;
            if (!op->pending) {
                // First step: build the scene, not yet active.
                auto it = s.builders.find(op->sceneName);
                // The iterator needs no check: LoadSceneAsync queues only registered names, and
                // builders are replaced but not removed.
                auto scene = std::make_unique<Scene>(op->sceneName);
                scene->loaded_ = false;
                s.building = scene.get();
                try {
                    it->second(*scene);
                    s.building = nullptr;
                    // A non-null pending scene marks the build step as finished; the next visit
                    // goes on to activation.
                    op->pending = std::move(scene);
                    op->progress = 0.9f;
                } catch (const std::exception& e) {
                    // Cleared before the teardown, so that a root created by a teardown callback
                    // does not land in the scene being discarded.
                    s.building = nullptr;
                    TearDownScene(*scene);
                    op->failed = true;
                    op->done = true;
                    op->error = e.what();
                    Log::Error("Loading scene " + op->sceneName + " failed: " + op->error);
                    op->completion.TrySetResult();
                }
                continue;
            }
            if (!op->allowActivation) continue;
            // Activation. The old scene's objects stop being active now and
            // are torn down and freed at the end of the frame.
            std::unique_ptr<Scene> old = std::move(s.active);
            if (old) {
                // Lowered before the walk, so callbacks run by it already see IsLoaded() as false.
                // The new scene's flag is likewise raised before its walk.
                old->loaded_ = false;
                for (std::size_t i = 0; i < old->roots_.size(); ++i)
                    old->roots_[i]->UpdateActiveInHierarchy();
                s.retired.push_back(std::move(old));
            }
            s.active = std::move(op->pending);
            s.active->loaded_ = true;
            for (std::size_t i = 0; i < s.active->roots_.size(); ++i)
                s.active->roots_[i]->UpdateActiveInHierarchy();
            op->progress = 1.0f;
            // Set before the handlers run, so they see a finished operation. Their exceptions are
            // reported one by one, and the completion is still resolved afterwards.
            op->done = true;
            Log::Info("Scene activated: " + s.active->Name());
            s.activated.InvokeCatching(
                [](std::exception_ptr ex) {
                    ReportException(ex, "a handler of SceneManager::SceneActivated");
                },
                *s.active);
            op->completion.TrySetResult();
        }
        std::erase_if(s.loads, [](auto& op) { return op->done; });
        // A load goes on in the next frame (built now, activated then): that
        // frame need not wait for its slot. One held back from activation
        // waits paced.
        if (std::any_of(s.loads.begin(), s.loads.end(),
                        [](auto& op) { return !op->pending || op->allowActivation; }))
            Runtime::HurryNextFrame();
    }

    // The count is taken once, so components registered during the pass wait for the next one. The
    // second bound covers a callback that shrinks the registry, as Reset does. Removal only nulls
    // a slot, so no component is skipped or visited twice.
    static void UpdatePass(bool late) {
        auto& s = S();
        std::size_t n = s.registry.size();
        if (!late) {
            for (std::size_t i = 0; i < n && i < s.registry.size(); ++i) {
                Component* c = s.registry[i];
                if (c && !c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
                    // Set before the call, so a Start that throws is not run again. A component
                    // that is inactive now gets its Start in a later pass.
                    c->started_ = true;
                    scene_detail::CallGuarded(*c, "Start", [c] { c->Start(); });
                }
            }
        }
        // A separate loop, so every Start of this pass has run before the first Update.
        for (std::size_t i = 0; i < n && i < s.registry.size(); ++i) {
            Component* c = s.registry[i];
            if (!c || !c->started_ || !c->WantsUpdate() || !c->IsActiveAndEnabled()) continue;
            if (late) {
                scene_detail::CallGuarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
            } else {
                scene_detail::CallGuarded(*c, "Update", [c] { c->Update(); });
            }
        }
    }

    static void ProcessDestroyQueue() {
        auto& s = S();
        // Callbacks may queue more destruction, which the next round handles in the same frame.
        // After 16 rounds the rest stays queued for the next frame, so objects that keep queueing
        // others cannot hang this one.
        for (int pass = 0; pass < 16 && !s.destroyQueue.empty(); ++pass) {
            auto queue = std::move(s.destroyQueue);
            s.destroyQueue.clear();
            for (auto& [ref, isObject] : queue) {
                Object* target = ref.Get();
                // The target may have gone before its turn, for example along with its parent or
                // through a duplicate entry.
                if (!target) continue;
                if (isObject) {
                    auto* go = static_cast<GameObject*>(target);
                    go->Teardown();
                    // Holds the detached object until the end of this block, so it is freed after
                    // its teardown and unlinking.
                    auto owned = go->DetachFromOwner();
                } else {
                    auto* c = static_cast<Component*>(target);
                    GameObject& go = c->GetGameObject();
                    if (c == &go.GetTransform()) {
                        Log::Error(
                            "Destroy: a Transform cannot be removed from its object; destroy the object");
                        continue;
                    }
                    // OnDisable runs only if the component is still counted as enabled, and before
                    // OnDestroy. OnDestroy in turn runs only for a component that was awoken.
                    if (c->enabledCalled_) {
                        c->enabledCalled_ = false;
                        scene_detail::CallGuarded(*c, "OnDisable", [c] { c->OnDisable(); });
                    }
                    c->destroyed_ = true;
                    if (c->awoken_) scene_detail::CallGuarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
                    // The registry holds a raw pointer, so the slot must be nulled before the
                    // erase below frees the component.
                    scene_detail::UnregisterComponent(c);
                    // Find it again: OnDestroy may have changed the list.
                    auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(go.Components());
                    std::erase_if(list, [c](auto& p) { return p.get() == c; });
                }
            }
        }
        // Scenes replaced in this frame go last; their teardown may queue
        // more destruction, which the next frame handles.
        auto retired = std::move(s.retired);
        s.retired.clear();
        // All retired scenes are torn down before one is freed, so pointers between them hold
        // during the callbacks.
        for (auto& scene : retired) TearDownScene(*scene);
        retired.clear();
        if (s.registryHasHoles) {
            std::erase(s.registry, nullptr);
            // Remove finds a component by its stored index, so the indices must follow the
            // compaction: with slots A, null, C, the index of C goes from 2 to 1.
            for (std::size_t i = 0; i < s.registry.size(); ++i) s.registry[i]->registryIndex_ = i;
            s.registryHasHoles = false;
        }
    }
};

namespace {
// Attaches the frame handlers once; Reset leaves the flag set, so they are not added twice. Loads
// are stepped before the update pass, so components of a scene activated in this frame can get
// Start and Update in it too.
void Hook() {
    auto& s = S();
    if (s.hooked) return;
    s.hooked = true;
    s.subs.push_back(Runtime::OnPhase(Phase::Update).Add([] {
        SceneCore::StepLoads();
        SceneCore::UpdatePass(false);
    }));
    s.subs.push_back(Runtime::OnPhase(Phase::LateUpdate).Add([] { SceneCore::UpdatePass(true); }));
    s.subs.push_back(Runtime::OnPhase(Phase::EndOfFrame).Add([] { SceneCore::ProcessDestroyQueue(); }));
    s.subs.push_back(Runtime::OnShutdown().Add([] { SceneManager::Reset(); }));
}

}  // namespace

// Gives each component a slot and removes it without a search. An index of -1 means not
// registered, which makes repeated Add or Remove calls harmless.
class ComponentRegistry {
public:
    static void Add(Component* c) {
        auto& s = S();
        if (c->registryIndex_ != static_cast<std::size_t>(-1)) return;
        c->registryIndex_ = s.registry.size();
        s.registry.push_back(c);
    }
    static void Remove(Component* c) {
        auto& s = S();
        auto i = c->registryIndex_;
        if (i == static_cast<std::size_t>(-1)) return;
        // The slot is compared because Reset empties the registry without touching the indices
        // stored in components.
        if (i < s.registry.size() && s.registry[i] == c) {
            s.registry[i] = nullptr;
            s.registryHasHoles = true;
        }
        c->registryIndex_ = static_cast<std::size_t>(-1);
    }
};

namespace scene_detail {
void RegisterComponent(Component* c) {
    Hook();
    ComponentRegistry::Add(c);
}
void UnregisterComponent(Component* c) {
    ComponentRegistry::Remove(c);
}
Scene* SceneForNewRoots() {
    Hook();
    EnsureScenes();
    auto& s = S();
    return s.building ? s.building : s.active.get();
}
// Only records the request. A target that is not a GameObject is later cast to Component, so pass
// nothing else.
void QueueDestroy(Object* target) {
    Hook();
    bool isObject = dynamic_cast<GameObject*>(target) != nullptr;
    S().destroyQueue.emplace_back(Ref<Object>(target), isObject);
}
}  // namespace scene_detail

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Covers a scene freed without TearDownScene; after that call there are no roots left to handle.
Scene::~Scene() {
    // Anything not torn down yet still gets its callbacks.
    for (auto& r : roots_) {
        if (r->IsAlive()) r->Teardown();
    }
    roots_.clear();
}

Task<void> AsyncOperation::Wait() const {
    // The copy keeps the state alive while the coroutine is suspended, even if this handle is
    // gone. A failed load also ends the wait without throwing, so callers check Failed().
    auto s = state_;
    if (!s || s->done) co_return;
    co_await s->completion;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    Hook();
    S().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return S().builders.count(name) != 0;
}

void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (!state_) return;
    // True only when a held, unfinished load is let go; repeated calls do not hurry a frame.
    const bool release = allow && !state_->allowActivation && !state_->done;
    state_->allowActivation = allow;
    if (release) Runtime::HurryNextFrame();  // it is activated in the next frame
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    Hook();
    auto op = std::make_shared<AsyncOperation::State>();
    op->sceneName = name;
    // An unknown name yields an operation that has already failed, so Wait returns at once and the
    // current scene stays.
    if (!IsRegistered(name)) {
        op->failed = true;
        op->done = true;
        op->error = "Scene '" + name + "' is not registered";
        Log::Error(op->error);
        op->completion.TrySetResult();
        return AsyncOperation(op);
    }
    S().loads.push_back(op);
    Runtime::HurryNextFrame();  // it is built in the next frame
    return AsyncOperation(op);
}

Scene* SceneManager::ActiveScene() {
    EnsureScenes();
    return S().active.get();
}

Scene* SceneManager::PersistentScene() {
    EnsureScenes();
    return S().persistent.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    EnsureScenes();
    return {S().active.get(), S().persistent.get()};
}

Event<Scene&>& SceneManager::SceneActivated() {
    return S().activated;
}

// Walks like UpdatePass but does not check started_, so a component can get this call before its
// Start.
void SceneManager::SendApplicationPause(bool paused) {
    auto& s = S();
    std::size_t n = s.registry.size();
    for (std::size_t i = 0; i < n && i < s.registry.size(); ++i) {
        Component* c = s.registry[i];
        if (c && c->IsActiveAndEnabled()) {
            scene_detail::CallGuarded(*c, "OnApplicationPause",
                                      [c, paused] { c->OnApplicationPause(paused); });
        }
    }
}

// Keeps builders, SceneActivated handlers and frame subscriptions. Both scenes are torn down
// before their pointers are reset, so a callback asking for the active scene gets the existing
// one. The registry is cleared last, since teardown still uses it.
void SceneManager::Reset() {
    auto& s = S();
    s.loads.clear();
    s.destroyQueue.clear();
    for (auto& scene : s.retired) SceneCore::TearDownScene(*scene);
    s.retired.clear();
    if (s.active) SceneCore::TearDownScene(*s.active);
    if (s.persistent) SceneCore::TearDownScene(*s.persistent);
    s.active.reset();
    s.persistent.reset();
    s.registry.clear();
    s.registryHasHoles = false;
}

}  // namespace Engine
