#pragma once
// EventHandler<T>: one listener of the bus, a receiver and an operation.
// Two handlers are equal when they name the same receiver and the same
// operation, however often they were made, so a listener removes itself with
// a handler made the same way it was added:
//
//     bus.AddListener(EventHandler<Events::GameEntered>::Of(*this, &Screen::OnGameEntered));
//     bus.RemoveListener(EventHandler<Events::GameEntered>::Of(*this, &Screen::OnGameEntered));
//
// Receivers are engine objects (skipped once destroyed), shared objects (held
// weakly, skipped once gone) or none (a free function). A plain pointer
// receiver is refused: nothing could tell that it was destroyed.

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>

#include "engine/core/Object.h"

namespace Quorvel::Common::Services {

template <typename T>
class EventHandler {
public:
    template <typename R>
    requires std::derived_from<R, Engine::Object>
    static EventHandler Of(R& receiver, void (R::*method)(const T&)) {
        EventHandler h(typeid(R), &receiver, method);
        h.control_ = static_cast<const Engine::Object&>(receiver).Control();
        h.call_ = [r = &receiver, method](const T& e) { (r->*method)(e); };
        return h;
    }

    template <typename R>
    static EventHandler Of(const std::shared_ptr<R>& receiver, void (R::*method)(const T&)) {
        EventHandler h(typeid(R), receiver.get(), method);
        h.weakHeld_ = true;
        h.weak_ = receiver;
        std::weak_ptr<R> weak = receiver;
        h.call_ = [weak, method](const T& e) {
            if (auto r = weak.lock()) (r.get()->*method)(e);
        };
        return h;
    }

    static EventHandler Of(void (*function)(const T&)) {
        EventHandler h(typeid(void), nullptr, function);
        h.call_ = [function](const T& e) { function(e); };
        return h;
    }

    // False once the receiver has been destroyed.
    bool Alive() const {
        if (control_) return control_->alive;
        if (weakHeld_) return !weak_.expired();
        return true;
    }

    void operator()(const T& event) const {
        if (Alive()) call_(event);
    }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.receiverType_ == b.receiverType_ && a.receiver_ == b.receiver_ &&
               a.operation_ == b.operation_;
    }

private:
    // Member function pointers have no order or hash, but their bytes compare.
    using OperationBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <typename Op>
    EventHandler(const std::type_info& type, const void* receiver, Op op)
        : receiverType_(type), receiver_(receiver) {
        static_assert(sizeof(Op) <= sizeof(OperationBytes));
        std::memcpy(operation_.data(), &op, sizeof(Op));
    }

    std::type_index receiverType_;
    const void* receiver_ = nullptr;
    OperationBytes operation_{};
    std::function<void(const T&)> call_;
    std::shared_ptr<Engine::ObjectControl> control_;
    std::weak_ptr<void> weak_;
    bool weakHeld_ = false;
};

}  // namespace Quorvel::Common::Services
