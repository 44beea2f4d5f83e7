#pragma once
// Engine::GameObject: a named node of a scene with components and children.
//
// Ownership: a scene owns its root objects, an object owns its children and
// its components. An object whose teardown has begun (its OnDisable and
// OnDestroy callbacks are running) refuses changes: AddComponent returns
// null, Create under it returns null, SetParent onto it does nothing, each
// with an error line naming the object. Create() puts a new object under `parent`, or at the root
// of the active scene. Destroy() only marks: the object (with its children
// and components) is torn down at the end of the frame, after which every
// Ref to it reads null. Use Ref<T> (never raw pointers) in callbacks and
// tasks that may outlive an object.
//
// The first component of every object is its Transform (or a subclass such
// as the UI layer's RectTransform, chosen at creation).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
public:
    template <typename TTransform = Transform>
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    template <typename T>
    T* GetTransformAs() const {
        return dynamic_cast<T*>(transform_);
    }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Calls `visit(T&)` for each of GetComponents' components in order, without
    // building the list; `visit` returning true stops the walk. `visit` must
    // not add or remove this object's components.
    template <typename T, typename Visit>
    void ForEachComponent(Visit&& visit) const;
    // This object first, then its descendants depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    GameObject* Parent() const { return parent_; }
    // Moves this object under `parent` (null: the scene root) at `index`
    // (-1: last).
    void SetParent(GameObject* parent, int index = -1);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A child by name, or by a path of names separated by '/'.
    GameObject* Find(const std::string& path) const;
    Scene* GetScene() const { return scene_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }
    // True from the start of its teardown: it then refuses new components,
    // new children and reparenting (each refusal is an error in the log).
    bool IsBeingDestroyed() const { return tearingDown_ || !IsAlive(); }

    // Marks an object or a component for teardown at the end of the frame.
    static void Destroy(Object* target);
    // Tears down at once (tests and shutdown only).
    static void DestroyImmediate(GameObject* target);
    // Keeps a root object across scene loads.
    static void DontDestroyOnLoad(GameObject* target);

    // The first object with this name in the loaded scenes (active ones only).
    static GameObject* FindByName(const std::string& name);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);

private:
    friend class Scene;
    friend class SceneManager;
    friend class SceneCore;
    friend class Component;
    GameObject(std::string name);
    static GameObject* Attach(std::unique_ptr<GameObject> go, GameObject* parent);
    bool AddComponentInternal(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy();
    void Teardown();
    // Logs the refusal and returns true when this object is being destroyed.
    bool RefuseChange(const char* what) const;
    std::unique_ptr<GameObject> DetachFromOwner();
    void SetSceneRecursive(Scene* s);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <typename T>
    T* FindInChildren(bool includeInactive) const;

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool tearingDown_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace Engine

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

template <typename TTransform>
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "an object's first component is a Transform");
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    auto t = std::make_unique<TTransform>();
    go->transform_ = t.get();
    t->gameObject_ = go.get();
    go->components_.push_back(std::move(t));
    return Attach(std::move(go), parent);
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    if (RefuseChange("AddComponent")) return nullptr;
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if (!AddComponentInternal(std::move(c))) return nullptr;
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T, typename Visit>
void GameObject::ForEachComponent(Visit&& visit) const {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (visit(*t)) return;
        }
    }
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_) {
        if (auto* t = ch->template FindInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace Engine

#include "engine/scene/SceneManager.h"

namespace Engine {
template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Scene* s : SceneManager::LoadedScenes()) {
        for (auto& root : s->Roots()) {
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
    }
    return nullptr;
}
}  // namespace Engine
