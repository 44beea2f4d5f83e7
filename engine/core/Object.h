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

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Engine {

struct ObjectControl {
    bool alive = true;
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
    // Called by owners when destruction begins, before callbacks like
    // OnDestroy run, so every Ref reads null from then on.
    void MarkDead() { control_->alive = false; }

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
