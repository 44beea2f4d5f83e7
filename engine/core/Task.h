#pragma once
// Engine::Task<T>: the engine's coroutine task.
//
// Model (after cppcoro's task):
//  - lazy: nothing runs until the task is awaited, spawned or run by Timing;
//  - move-only; the Task object owns the coroutine frame and destroys it in
//    its destructor, so destroying the outermost task of a chain releases the
//    whole chain (each awaited child lives in its parent's frame);
//  - completion hands control straight back to the awaiting coroutine
//    (symmetric transfer), so long chains do not grow the stack;
//  - single-threaded: every continuation runs on the main loop.
//
// A task that is started and not awaited goes through Spawn(task), which owns
// it until it ends and logs an exception that escapes it as the unhandled
// error of that asynchronous operation (cancellations are not logged).
//
// Abandoning: an awaiter whose operation will never complete (a sequence task
// force-cancelled, say) calls Abandon() on the awaiting coroutine. The chain is
// then never resumed; its root (a spawned task or a Timing routine) destroys
// the whole chain, so nothing leaks and no code after the await runs.
//
// Every engine awaiter unregisters itself in its destructor, so destroying a
// suspended chain leaves no dangling resumption behind.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Runtime.h"

namespace Engine {

template <typename T = void>
class Task;

namespace detail {

struct PromiseBase;

// The owner of the outermost coroutine of a chain.
struct RootContext {
    std::uint64_t rootId = 0;  // set by RegisterRoot's caller
    virtual ~RootContext() = default;
    // The chain ran to its end (result or exception in `top`).
    virtual void Finished(PromiseBase& top) = 0;
    // The chain will never be resumed: destroy it.
    virtual void Abandon() = 0;
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    PromiseBase* parent = nullptr;  // the awaiting coroutine's promise, when it is a Task
    RootContext* root = nullptr;    // set on the outermost promise only
    std::exception_ptr exception;

    PromiseBase* Top() {
        PromiseBase* p = this;
        while (p->parent) p = p->parent;
        return p;
    }
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        PromiseBase& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.root) p.root->Finished(p);  // may destroy h
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <typename P>
PromiseBase* PromiseOf(std::coroutine_handle<P> h) {
    if constexpr (std::is_base_of_v<PromiseBase, P>) {
        return &h.promise();
    } else {
        return nullptr;
    }
}

// Root context of a spawned task; deletes itself when the chain ends.
struct SpawnRoot;
void RegisterSpawn(SpawnRoot* root);
void UnregisterSpawn(SpawnRoot* root);
void ReportUnhandled(std::exception_ptr ex, const std::string& where);

}  // namespace detail

// Marks the coroutine that is suspending as abandoned: it is never resumed and
// its chain is destroyed by the chain's root. Call from an awaiter's
// await_suspend or later, never while the chain is running.
void Abandon(detail::PromiseBase* awaiting);

template <typename T>
class Task {
public:
    struct promise_type : detail::PromiseBase {
        std::optional<T> value;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        template <typename U>
        void return_value(U&& v) {
            value.emplace(std::forward<U>(v));
        }
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    bool IsDone() const { return h_ && h_.done(); }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h.promise().continuation = awaiting;
            h.promise().parent = detail::PromiseOf(awaiting);
            return h;
        }
        T await_resume() {
            auto& p = h.promise();
            if (p.exception) std::rethrow_exception(p.exception);
            return std::move(*p.value);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }

    // For roots (Spawn, Timing): hands the frame over to the caller.
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

template <>
class Task<void> {
public:
    struct promise_type : detail::PromiseBase {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    bool IsDone() const { return h_ && h_.done(); }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h.promise().continuation = awaiting;
            h.promise().parent = detail::PromiseOf(awaiting);
            return h;
        }
        void await_resume() {
            if (h && h.promise().exception) std::rethrow_exception(h.promise().exception);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }

    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// A task that has already completed.
Task<void> CompletedTask();
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}

// Starts a task that nobody awaits. The engine owns it until it ends; an
// exception other than a cancellation is logged with `where`.
void Spawn(Task<void> task, std::source_location where = std::source_location::current());

// Destroys every spawned task still pending (Runtime::Shutdown calls it).
void DestroyAllSpawned();
std::size_t PendingSpawnCount();

// ---- waiting ---------------------------------------------------------------

namespace detail {
// One suspended coroutine waiting for something. The something resumes it
// through Post; the awaiter detaches it in its destructor.
struct WaitNode : std::enable_shared_from_this<WaitNode> {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    bool detached = false;
    bool fired = false;
    bool cancelled = false;
    void Fire(bool asCancelled);
};
}  // namespace detail

// Waits the given milliseconds of unscaled (real or virtual) time; throws
// OperationCanceledException when the token is cancelled first.
class DelayAwaiter {
public:
    DelayAwaiter(double seconds, Clock clock, CancellationToken token)
        : seconds_(seconds), clock_(clock), token_(std::move(token)) {}
    DelayAwaiter(DelayAwaiter&&) = default;
    ~DelayAwaiter();
    bool await_ready() const;
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume();

private:
    void Suspend(std::coroutine_handle<> h, detail::PromiseBase* p);
    double seconds_;
    Clock clock_;
    CancellationToken token_;
    std::shared_ptr<detail::WaitNode> node_;
    std::uint64_t timer_ = 0;
    CancellationRegistration reg_;
};

// Unscaled time (the clock of the main loop, virtual in tests).
DelayAwaiter Delay(int milliseconds, CancellationToken token = {});
DelayAwaiter DelaySeconds(double seconds, CancellationToken token = {});
// Scaled game time (stops while the time scale is 0).
DelayAwaiter DelayScaled(double seconds, CancellationToken token = {});

// Resumes in the Update phase of the next frame.
class NextFrameAwaiter {
public:
    explicit NextFrameAwaiter(CancellationToken token) : token_(std::move(token)) {}
    NextFrameAwaiter(NextFrameAwaiter&&) = default;
    ~NextFrameAwaiter();
    bool await_ready() const { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h, detail::PromiseOf(h));
    }
    void await_resume();

private:
    void Suspend(std::coroutine_handle<> h, detail::PromiseBase* p);
    CancellationToken token_;
    std::shared_ptr<detail::WaitNode> node_;
    CancellationRegistration reg_;
};
NextFrameAwaiter NextFrame(CancellationToken token = {});
inline NextFrameAwaiter Yield(CancellationToken token = {}) {
    return NextFrame(std::move(token));
}

// ---- TaskCompletionSource --------------------------------------------------

namespace detail {
struct CompletionCore {
    enum class State { Pending, Value, Error, Canceled };
    State state = State::Pending;
    std::exception_ptr error;
    std::vector<std::weak_ptr<WaitNode>> waiters;
    void Complete(State s);
};
}  // namespace detail

// A completion that code sets by hand; copies share one state. Awaiting it
// resumes on the main loop after it is set (never inline in the setter).
template <typename T = void>
class TaskCompletionSource {
    struct Core : detail::CompletionCore {
        std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
    };

public:
    TaskCompletionSource() : core_(std::make_shared<Core>()) {}

    bool IsCompleted() const { return core_->state != detail::CompletionCore::State::Pending; }
    bool IsCanceled() const { return core_->state == detail::CompletionCore::State::Canceled; }
    bool IsFaulted() const { return core_->state == detail::CompletionCore::State::Error; }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U v) {
        if (IsCompleted()) return false;
        core_->value.emplace(std::move(v));
        core_->Complete(detail::CompletionCore::State::Value);
        return true;
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (IsCompleted()) return false;
        core_->Complete(detail::CompletionCore::State::Value);
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (IsCompleted()) return false;
        core_->error = std::move(e);
        core_->Complete(detail::CompletionCore::State::Error);
        return true;
    }
    bool TrySetCanceled() {
        if (IsCompleted()) return false;
        core_->Complete(detail::CompletionCore::State::Canceled);
        return true;
    }
    template <typename U = T>
    requires(!std::is_void_v<U>) void SetResult(U v) { TrySetResult(std::move(v)); }
    template <typename U = T>
    requires std::is_void_v<U>
    void SetResult() { TrySetResult(); }

    // The result once completed; rethrows the error or a cancellation.
    decltype(auto) Result() const {
        Check();
        if constexpr (!std::is_void_v<T>) return (*core_->value);
    }

    struct Awaiter {
        std::shared_ptr<Core> core;
        CancellationToken token;
        std::shared_ptr<detail::WaitNode> node;
        CancellationRegistration reg;
        Awaiter(std::shared_ptr<Core> c, CancellationToken t) : core(std::move(c)), token(std::move(t)) {}
        Awaiter(Awaiter&&) = default;
        ~Awaiter() {
            if (node) node->detached = true;
        }
        bool await_ready() const {
            return core->state != detail::CompletionCore::State::Pending || token.IsCancellationRequested();
        }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            node = std::make_shared<detail::WaitNode>();
            node->handle = h;
            node->promise = detail::PromiseOf(h);
            core->waiters.push_back(node);
            std::weak_ptr<detail::WaitNode> weak = node;
            reg = token.Register([weak] {
                if (auto n = weak.lock()) n->Fire(true);
            });
        }
        decltype(auto) await_resume() {
            reg.Dispose();
            if ((node && node->cancelled && core->state == detail::CompletionCore::State::Pending) ||
                (core->state == detail::CompletionCore::State::Pending && token.IsCancellationRequested())) {
                throw OperationCanceledException();
            }
            return TaskCompletionSource::Take(*core);
        }
    };
    Awaiter operator co_await() const { return Awaiter(core_, {}); }
    // Waits with a token: a cancellation ends the wait (not the completion).
    Awaiter Wait(CancellationToken token) const { return Awaiter(core_, std::move(token)); }

private:
    void Check() const {
        using S = detail::CompletionCore::State;
        if (core_->state == S::Error) std::rethrow_exception(core_->error);
        if (core_->state == S::Canceled) throw OperationCanceledException();
        if (core_->state == S::Pending)
            throw std::logic_error("TaskCompletionSource: result read before completion");
    }
    static decltype(auto) Take(Core& c) {
        using S = detail::CompletionCore::State;
        if (c.state == S::Error) std::rethrow_exception(c.error);
        if (c.state == S::Canceled) throw OperationCanceledException();
        if constexpr (!std::is_void_v<T>) return T(*c.value);
    }
    std::shared_ptr<Core> core_;
};

// Starts a task now and returns a completion that ends with it.
template <typename T>
TaskCompletionSource<T> Start(Task<T> task, std::source_location where = std::source_location::current()) {
    TaskCompletionSource<T> tcs;
    auto run = [](Task<T> t, TaskCompletionSource<T> done) -> Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await t;
                done.SetResult();
            } else {
                done.SetResult(co_await t);
            }
        } catch (const OperationCanceledException&) {
            done.TrySetCanceled();
        } catch (...) {
            done.TrySetException(std::current_exception());
        }
    };
    Spawn(run(std::move(task), tcs), where);
    return tcs;
}

// Waits for every task; rethrows the first failure after all have ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<TaskCompletionSource<T>> started;
    started.reserve(tasks.size());
    for (auto& t : tasks) started.push_back(Start(std::move(t)));
    std::exception_ptr first;
    std::vector<T> out;
    out.reserve(started.size());
    for (auto& s : started) {
        try {
            out.push_back(co_await s);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return out;
}

}  // namespace Engine
