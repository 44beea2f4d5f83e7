#pragma once
// Engine::Event<Args...>: a multicast delegate. Handlers run in the order they
// were added; Add returns a move-only subscription that removes the handler
// when it is destroyed (or Reset). Invoking works over a snapshot, so a
// handler may add or remove handlers while the event runs; a handler removed
// during an invocation is not called later in that invocation.
// Invoke lets a handler's exception end the invocation and reach the caller;
// InvokeCatching hands each handler's exception to a callback and goes on
// with the next handler (the frame loop invokes its phases so).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
    Subscription(Subscription&& o) noexcept : remove_(std::move(o.remove_)) { o.remove_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            remove_ = std::move(o.remove_);
            o.remove_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (remove_) {
            auto r = std::move(remove_);
            remove_ = nullptr;
            r();
        }
    }
    // Keeps the handler for the event's whole life.
    void Release() { remove_ = nullptr; }
    explicit operator bool() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Add(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{state_->nextId++, std::move(handler), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weak = state_;
        auto id = entry->id;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Invoke(Args... args) const {
        Run([&](const Handler& h) { h(args...); });
    }
    template <typename OnError>
    void InvokeCatching(OnError&& onError, Args... args) const {
        Run([&](const Handler& h) {
            try {
                h(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        });
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() {
        for (auto& e : state_->entries) e->alive = false;
        state_->entries.clear();
    }
    std::size_t Count() const { return state_->entries.size(); }
    bool Empty() const { return state_->entries.empty(); }

private:
    template <typename Call>
    void Run(Call&& call) const {
        // The state is held for the whole call: a handler may destroy the event.
        std::shared_ptr<State> keep = state_;
        if (keep->invoking) {  // a nested invocation takes its own snapshot
            auto snapshot = keep->entries;
            for (auto& e : snapshot) {
                if (e->alive) call(e->handler);
            }
            return;
        }
        // The outermost invocation reuses one snapshot buffer, so raising an
        // event every frame allocates nothing.
        struct Done {
            State& s;
            ~Done() {
                s.snapshot.clear();
                s.invoking = false;
            }
        } done{*keep};
        keep->invoking = true;
        keep->snapshot.assign(keep->entries.begin(), keep->entries.end());
        for (auto& e : keep->snapshot) {
            if (e->alive) call(e->handler);
        }
    }
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::vector<std::shared_ptr<Entry>> snapshot;  // of the invocation in progress
        bool invoking = false;
        std::uint64_t nextId = 1;
        void Remove(std::uint64_t id) {
            auto it = std::find_if(entries.begin(), entries.end(), [id](auto& e) { return e->id == id; });
            if (it != entries.end()) {
                (*it)->alive = false;
                entries.erase(it);
            }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace Engine
