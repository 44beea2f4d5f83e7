/*
 * Keeps the object tree: who owns each object, which scene it belongs to and whether it is active,
 * with activity changes passed on to components as callbacks. A move takes the owning pointer out
 * of the old list, puts it into the new one, sets the scene down the subtree and then recomputes
 * activity, which reads the parent's or the scene's state. Destruction is staged: Destroy marks
 * and queues, Teardown runs callbacks and marks things dead, and dropping the owning pointer frees
 * them.
 */
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go first, while this object still exists.
    children_.clear();
    // After a Teardown these components have been unregistered once already, so this call has to
    // accept a component that is no longer registered.
    for (auto& c : components_) scene_detail::UnregisterComponent(c.get());
    components_.clear();
}

// An object merely marked by Destroy still accepts changes; refusal starts when Teardown sets its
// flag.
bool GameObject::RefuseChange(const char* what) const {
    if (!IsBeingDestroyed()) return false;
    Log::Error(
        fmt::format("{}: '{}' is being destroyed and takes no more changes; make the change before "
                    "destroying it, or on another object",
                    what, name_));
    return true;
}

GameObject* GameObject::Attach(std::unique_ptr<GameObject> go, GameObject* parent) {
    GameObject* raw = go.get();
    // Returning here lets the unique_ptr delete the new object, so no half-attached object
    // remains.
    if (parent && parent->RefuseChange("GameObject::Create (as its child)")) return nullptr;
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(go));
        raw->SetSceneRecursive(parent->scene_);
    } else {
        Scene* s = scene_detail::SceneForNewRoots();
        s->roots_.push_back(std::move(go));
        raw->SetSceneRecursive(s);
    }
    // Create puts the transform straight into the component list, bypassing AddComponentInternal,
    // so it is registered here; the activity update below then wakes it if the object is active.
    scene_detail::RegisterComponent(raw->transform_);
    raw->UpdateActiveInHierarchy();
    return raw;
}

bool GameObject::AddComponentInternal(std::unique_ptr<Component> c) {
    // Checked again: the component's constructor may have started a teardown.
    if (RefuseChange("AddComponent")) return false;
    Component* raw = c.get();
    // The back pointer has to be set before RefreshActiveState, which does nothing for a component
    // without an object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    scene_detail::RegisterComponent(raw);
    raw->RefreshActiveState();
    return true;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

// Under an inactive parent this just records the wish: the hierarchy state stays false, and the
// object wakes when the parent does.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    // A root takes its activity from its scene being loaded, so scene_ must be set before this
    // runs.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->loaded_);
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) {
        // Still walk the components once: new ones may need Awake/OnEnable.
        if (now) {
            for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActiveState();
        }
        return;
    }
    // Stored before the walks, because components and children read this flag to work out their
    // own state.
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActiveState();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy();
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Counts every sibling in the owning list, inactive ones and those awaiting destruction included.
int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The index is the final position: in A B C D, moving A to 2 leaves B C D after the erase and
    // gives B C A D. The check above ensures a non-empty list, so the upper bound is at least 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto item = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(item));
}

// Hands ownership to the caller, and the object is deleted if the result is dropped. parent_ and
// scene_ keep their old values until the caller updates them.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            list.erase(it);
            return self;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, int index) {
    // With an explicit index the call goes on even under the same parent, which reorders the
    // object among its siblings.
    if (parent == parent_ && index < 0) return;
    if (RefuseChange("GameObject::SetParent")) return;
    if (parent && parent->RefuseChange("GameObject::SetParent (as the new parent)")) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    // Such a cycle would make the subtree own itself.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("GameObject::SetParent: '" + name_ + "' cannot become a child of its own descendant");
            return;
        }
    }
    auto self = DetachFromOwner();
    if (!self) return;
    parent_ = parent;
    auto& list = parent ? parent->children_ : scene_detail::SceneForNewRoots()->roots_;
    // The index counts positions after the object has left its old list, and one past the end
    // appends.
    std::size_t at = index < 0 ? list.size() : std::min(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    SetSceneRecursive(parent ? parent->scene_ : scene_detail::SceneForNewRoots());
    UpdateActiveInHierarchy();
}

// Takes the first matching child at each level and does not backtrack: with two children named
// "a", "a/b" looks for "b" under the first alone. Inactive children match too. A trailing slash
// asks for a child with an empty name.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        auto slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_) {
            if (ch->name_ == part && !ch->pendingDestroy_) {
                next = ch.get();
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // A second Destroy of the same object stops here, so it is queued once.
        if (go->pendingDestroy_) return;
        go->pendingDestroy_ = true;
    }
    scene_detail::QueueDestroy(target);
}

void GameObject::Teardown() {
    // From here the object refuses changes, so the lists below keep their
    // size; they are still walked by index, since a callback may move or
    // destroy a child.
    tearingDown_ = true;
    // Depth-first: children are disabled and destroyed before their parent.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // A child that is already dead has had its callbacks and is skipped.
        if (children_[i]->IsAlive()) children_[i]->Teardown();
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            scene_detail::CallGuarded(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    // A second pass, so that this object's components have all had OnDisable before the first
    // OnDestroy runs.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        // Set before the callback, so GetComponent skips this component and a refresh can no
        // longer wake or enable it.
        c->destroyed_ = true;
        // A component that never woke, because its object was never active, gets no OnDestroy.
        if (c->awoken_) scene_detail::CallGuarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        scene_detail::UnregisterComponent(c);
        c->MarkDead();
    }
    activeInHierarchy_ = false;
    MarkDead();
}

void GameObject::DestroyImmediate(GameObject* target) {
    if (!target || !target->IsAlive()) return;
    // Callbacks run while the object is still in its owner's list, so they can still reach its
    // parent and scene.
    target->Teardown();
    auto self = target->DetachFromOwner();
    // `self` deletes the tree here.
}

void GameObject::DontDestroyOnLoad(GameObject* target) {
    if (!target) return;
    // Given a child, this keeps the whole tree it belongs to, since ownership by a scene exists at
    // the root.
    GameObject* root = target;
    while (root->parent_) root = root->parent_;
    Scene* persistent = SceneManager::PersistentScene();
    if (root->scene_ == persistent) return;
    auto self = root->DetachFromOwner();
    if (!self) return;
    persistent->roots_.push_back(std::move(self));
    root->SetSceneRecursive(persistent);
    root->UpdateActiveInHierarchy();
}

namespace {
GameObject* FindIn(const GameObject& g, const std::string& name) {
    // An inactive or pending object hides its whole subtree from the search.
    if (!g.ActiveInHierarchy() || g.IsPendingDestroy()) return nullptr;
    if (g.Name() == name) return const_cast<GameObject*>(&g);
    for (auto& ch : g.Children()) {
        if (auto* f = FindIn(*ch, name)) return f;
    }
    return nullptr;
}
}  // namespace

// Goes scene by scene and root by root, checking each object before its children, so the first
// match in that order wins.
GameObject* GameObject::FindByName(const std::string& name) {
    for (Scene* s : SceneManager::LoadedScenes()) {
        for (auto& r : s->Roots()) {
            if (auto* f = FindIn(*r, name)) return f;
        }
    }
    return nullptr;
}

}  // namespace Engine
