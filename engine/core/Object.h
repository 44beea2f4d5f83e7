#pragma once
// Engine::Object is the base of everything that lives in a scene (game objects
// and components). Each object has a process-unique instance id and a shared
// control block; Engine::Ref<T> holds the block, never the raw pointer alone,
// so a handle kept by a callback or a task reads as null once its target has
// been destroyed:
//
//     Engine::Ref<Button> button = ...;
//     co_await Engine::Delay(500, token);
//     if (button) button->SetInteractable(true);   // safe even if destroyed
//
// Trap: a Ref does not keep its target alive; it only tells whether it is.
//
// Things bound to an object's life (its routines) hang a DeathHook on it: the
// hook's callback runs once, when the object starts being destroyed, unless
// the hook was dropped first.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

struct ObjectControl {
    bool alive = true;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> deathHooks;
    std::uint64_t nextHookId = 1;
    // Marks the object dead and runs the hooks, once.
    void Die();
};

// Runs a callback when an object dies; dropping the hook cancels it.
class DeathHook {
public:
    DeathHook() = default;
    DeathHook(const std::shared_ptr<ObjectControl>& control, std::function<void()> onDeath);
    DeathHook(DeathHook&& o) noexcept : control_(std::move(o.control_)), id_(std::exchange(o.id_, 0)) {}
    DeathHook& operator=(DeathHook&& o) noexcept {
        if (this != &o) {
            Reset();
            control_ = std::move(o.control_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    DeathHook(const DeathHook&) = delete;
    DeathHook& operator=(const DeathHook&) = delete;
    ~DeathHook() { Reset(); }
    void Reset();

private:
    std::weak_ptr<ObjectControl> control_;
    std::uint64_t id_ = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }
    // False from the moment destruction starts.
    bool IsAlive() const { return control_->alive; }

protected:
    // Called by owners when destruction begins, so every Ref reads null
    // from then on; runs the object's death hooks.
    void MarkDead() { control_->Die(); }

private:
    std::int64_t instanceId_;
    std::shared_ptr<ObjectControl> control_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) {
            ptr_ = target;
            control_ = static_cast<const Object*>(target)->Control();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : ptr_(o.ptr_), control_(o.control_) {}

    T* Get() const { return (control_ && control_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        control_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    template <typename U>
    Ref<U> DynamicCast() const {
        if (auto* p = dynamic_cast<U*>(Get())) return Ref<U>(p);
        return {};
    }

private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectControl> control_;
};

}  // namespace Engine
