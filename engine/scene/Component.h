#pragma once
// Engine::Component: behaviour attached to a GameObject.
//
// Lifecycle, as the engine's scripts see it:
//   Awake      once, when the component is added to an active object (or the
//              first time its object becomes active in the hierarchy)
//   OnEnable   each time it becomes active and enabled (after Awake)
//   Start      once, at the Update phase of the first frame after it became
//              active and enabled, before its first Update
//   Update / LateUpdate   every frame while active and enabled (after Start)
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when it or its object is torn down at the end of a frame
//   OnApplicationPause(paused)  when the application is paused or resumed
// A component created during a frame therefore gets its first Update on the
// next frame.

#include <string>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Component;
namespace scene_detail {
std::string Describe(const Component& c);
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Components that never need Update/LateUpdate can say so and are then
    // skipped by the per-frame walk.
    virtual bool WantsUpdate() const { return true; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class SceneCore;
    friend class ComponentRegistry;
    friend std::string scene_detail::Describe(const Component& c);
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);

    void RefreshActiveState();  // calls Awake/OnEnable/OnDisable as needed
};

}  // namespace Engine

#include "engine/scene/GameObject.h"

namespace Engine {
template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace Engine
