#pragma once
// Engine::Task<T>: the engine's coroutine task.
//
// Model (after cppcoro's task):
//  - lazy: nothing runs until the task is awaited, spawned or run by Timing;
//    the type is [[nodiscard]], so a task that is made and dropped (and so
//    never runs) does not compile in our build; a task is awaited once;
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
//
// Running or suspended: every await inside a Task passes through the
// promise's await_transform, which tells the chain's root whether the chain
// is running. Killing a chain that is suspended destroys it at once; killing
// one that is running (it killed itself, or its owner, after any kind of
// await) only marks it, and the chain is destroyed as soon as it suspends, so
// a running frame is never freed under its own feet.
//
// Owners: Spawn(task, owner) and Timing::RunCoroutine(task, owner) end the
// chain when the owner object is destroyed, as scene-bound routines do.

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
#include "engine/core/FramePool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Engine {

template <typename T = void>
class [[nodiscard]] Task;

namespace detail {

struct PromiseBase;

// The owner of the outermost coroutine of a chain.
struct RootContext {
    std::uint64_t rootId = 0;    // set by RegisterRoot's caller
    bool running = false;        // the chain is executing (not suspended)
    bool stopRequested = false;  // destroy the chain when it next suspends
    bool abandonPosted = false;
    virtual ~RootContext() = default;
    // The chain ran to its end (result or exception in `top`).
    virtual void Finished(PromiseBase& top) = 0;
    // The chain will never be resumed: destroy it.
    virtual void Abandon() = 0;
};

template <typename Aw>
struct TrackedAwaiter;
template <typename A>
struct IsTask : std::false_type {};

// Coroutine frames: a request alone makes and frees a dozen or more, so they
// come from the frame pool (FramePool.h). A frame's address says nothing
// about which coroutine it holds: a new one often gets the address of one
// that just ended.
template <typename U>
struct IsTask<Task<U>> : std::true_type {};

struct PromiseBase {
    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

    std::coroutine_handle<> continuation;
    PromiseBase* parent = nullptr;  // the awaiting coroutine's promise, when it is a Task
    RootContext* root = nullptr;    // set on the outermost promise only
    std::exception_ptr exception;
    bool awaited = false;  // a task is awaited at most once

    PromiseBase* Top() {
        PromiseBase* p = this;
        while (p->parent) p = p->parent;
        return p;
    }
    RootContext* ChainRoot() { return Top()->root; }

    // Awaiting another task keeps the chain running (symmetric transfer);
    // every other await suspends it, which the chain's root is told about.
    template <typename A>
    decltype(auto) await_transform(A&& a) {
        if constexpr (IsTask<std::remove_cvref_t<A>>::value) {
            return std::forward<A>(a).operator co_await();
        } else if constexpr (requires { std::forward<A>(a).operator co_await(); }) {
            using Aw = decltype(std::forward<A>(a).operator co_await());
            return TrackedAwaiter<Aw>{std::forward<A>(a).operator co_await(), this};
        } else if constexpr (requires { operator co_await(std::forward<A>(a)); }) {
            using Aw = decltype(operator co_await(std::forward<A>(a)));
            return TrackedAwaiter<Aw>{operator co_await(std::forward<A>(a)), this};
        } else {
            return TrackedAwaiter<A&&>{std::forward<A>(a), this};
        }
    }
};

// The chain under `root` stopped executing: it suspended, or a part of it
// that runs on its own (a WhenAll child) ended. Returns false when a stop was
// requested meanwhile; the chain is then destroyed from the main loop and
// must not arrange to be resumed.
bool ChainSuspended(RootContext* root);
inline void ChainResumed(RootContext* root) {
    if (root) root->running = true;
}

template <typename Aw>
struct TrackedAwaiter {
    Aw inner;
    PromiseBase* promise;
    RootContext* root = nullptr;

    bool await_ready() { return inner.await_ready(); }
    template <typename P>
    auto await_suspend(std::coroutine_handle<P> h) {
        using R = decltype(inner.await_suspend(h));
        root = promise->ChainRoot();
        // False: stopped while it ran; never resumed, the root destroys it.
        bool go = ChainSuspended(root);
        // An await_suspend that throws resumes the coroutine with the error:
        // the chain runs again.
        struct Rethrow {
            RootContext* root;
            bool armed = true;
            ~Rethrow() {
                if (armed) ChainResumed(root);
            }
        };
        if constexpr (std::is_same_v<R, bool>) {
            if (!go) return true;
            Rethrow guard{root};
            bool suspended = inner.await_suspend(h);
            guard.armed = !suspended;  // not suspended: the coroutine goes on
            return suspended;
        } else if constexpr (std::is_void_v<R>) {
            if (!go) return;
            Rethrow guard{root};
            inner.await_suspend(h);
            guard.armed = false;
        } else {
            if (!go) return std::coroutine_handle<>(std::noop_coroutine());
            Rethrow guard{root};
            auto next = std::coroutine_handle<>(inner.await_suspend(h));
            guard.armed = false;
            return next;
        }
    }
    decltype(auto) await_resume() {
        // Only after a suspension: a ready await never stopped the chain.
        if (root) ChainResumed(root);
        return inner.await_resume();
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
[[noreturn]] void ThrowAwaitedTwice();
[[noreturn]] void ThrowAwaitedEmpty();

}  // namespace detail

// Marks the coroutine that is suspending as abandoned: it is never resumed and
// its chain is destroyed by the chain's root. Call from an awaiter's
// await_suspend or later, never while the chain is running.
void Abandon(detail::PromiseBase* awaiting);

template <typename T>
class [[nodiscard]] Task {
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
        bool refused = false;
        bool await_ready() const noexcept { return refused || !h || h.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h.promise().continuation = awaiting;
            h.promise().parent = detail::PromiseOf(awaiting);
            return h;
        }
        T await_resume() {
            if (refused) detail::ThrowAwaitedTwice();
            if (!h) detail::ThrowAwaitedEmpty();
            auto& p = h.promise();
            if (p.exception) std::rethrow_exception(p.exception);
            return std::move(*p.value);
        }
    };
    Awaiter operator co_await() && noexcept { return MakeAwaiter(); }
    Awaiter operator co_await() & noexcept { return MakeAwaiter(); }

    // For roots (Spawn, Timing): hands the frame over to the caller.
    Handle Release() { return std::exchange(h_, {}); }

private:
    // A second await of one task would resume two continuations from one
    // frame (and read a moved-from result): it is refused with a logic_error.
    Awaiter MakeAwaiter() noexcept {
        if (h_ && h_.promise().awaited) return Awaiter{h_, true};
        if (h_) h_.promise().awaited = true;
        return Awaiter{h_, false};
    }
    Handle h_;
};

template <>
class [[nodiscard]] Task<void> {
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
        bool refused = false;
        bool await_ready() const noexcept { return refused || !h || h.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h.promise().continuation = awaiting;
            h.promise().parent = detail::PromiseOf(awaiting);
            return h;
        }
        void await_resume() {
            if (refused) detail::ThrowAwaitedTwice();
            if (h && h.promise().exception) std::rethrow_exception(h.promise().exception);
        }
    };
    Awaiter operator co_await() && noexcept { return MakeAwaiter(); }
    Awaiter operator co_await() & noexcept { return MakeAwaiter(); }

    Handle Release() { return std::exchange(h_, {}); }

private:
    // A second await of one task would resume two continuations from one
    // frame (and read a moved-from result): it is refused with a logic_error.
    Awaiter MakeAwaiter() noexcept {
        if (h_ && h_.promise().awaited) return Awaiter{h_, true};
        if (h_) h_.promise().awaited = true;
        return Awaiter{h_, false};
    }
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
// The same, and the task ends (is destroyed where it waits) when `owner` is
// destroyed; a task that destroys its own owner finishes its current step.
void Spawn(Task<void> task, const Object& owner,
           std::source_location where = std::source_location::current());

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
// Lets go of the nodes whose posted resumption will never run (the main loop
// dropped its posted work).
void ReleaseFiredWaits();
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
    // Most completions have one waiter: it is kept inline, the others in a list.
    std::weak_ptr<WaitNode> firstWaiter;
    std::vector<std::weak_ptr<WaitNode>> waiters;
    void AddWaiter(const std::shared_ptr<WaitNode>& node);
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
    TaskCompletionSource() : core_(detail::MakePooled<Core>()) {}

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
            node = detail::MakePooled<detail::WaitNode>();
            node->handle = h;
            node->promise = detail::PromiseOf(h);
            core->AddWaiter(node);
            // The registration ends before the node does (members end in
            // reverse order), so the callback never sees a freed node.
            reg = token.Register([n = node.get()] { n->Fire(true); });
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

// ---- WhenAll ------------------------------------------------------------------
//
// Structured: the children run as part of the awaiting chain. Their frames
// live in the WhenAll frame, so killing, abandoning or destroying the chain
// that awaits WhenAll ends the children with it (a child that refers into the
// parent's frame never outlives it). A child's own waits belong to the same
// chain: a Timing wait inside a child of a routine is that routine's wait.

namespace detail {

// Owns one child's runner frame (suspended at its end once it has run).
struct FrameOwner {
    Task<void>::Handle h;
    explicit FrameOwner(Task<void>::Handle f) : h(f) {}
    FrameOwner(FrameOwner&& o) noexcept : h(std::exchange(o.h, {})) {}
    FrameOwner& operator=(FrameOwner&&) = delete;
    ~FrameOwner() {
        if (h) h.destroy();
    }
};

struct WhenAllLatch {
    std::size_t remaining = 0;
    bool started = false;  // every child had its first step
    std::shared_ptr<WaitNode> parent;
    RootContext* root = nullptr;
    // A child ended. Children that end after the start resumed from outside
    // the chain: they hand the chain back as suspended.
    void Arrive();
};

// Starts every child inside the awaiting coroutine's chain and suspends it
// until the last one ends.
struct WhenAllStart {
    std::vector<FrameOwner>& runners;
    WhenAllLatch& latch;
    std::shared_ptr<WaitNode> node;
    WhenAllStart(std::vector<FrameOwner>& r, WhenAllLatch& l) : runners(r), latch(l) {}
    WhenAllStart(WhenAllStart&&) = default;
    ~WhenAllStart() {
        if (node) node->detached = true;
    }
    bool await_ready() const { return runners.empty(); }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return Suspend(h, PromiseOf(h));
    }
    void await_resume() {}

private:
    bool Suspend(std::coroutine_handle<> h, PromiseBase* p);
};

template <typename T>
Task<void> RunWhenAllChild(Task<T> task, std::optional<T>& result, std::exception_ptr& error,
                           WhenAllLatch& latch) {
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    latch.Arrive();
}
Task<void> RunWhenAllChild(Task<void> task, std::exception_ptr& error, WhenAllLatch& latch);

std::vector<FrameOwner> ReleaseRunners(std::vector<Task<void>>& runners);

}  // namespace detail

// Waits for every task; rethrows the first failure (in the order of the
// tasks) after all have ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    detail::WhenAllLatch latch;
    latch.remaining = tasks.size();
    std::vector<std::optional<T>> results(tasks.size());
    std::vector<std::exception_ptr> errors(tasks.size());
    std::vector<Task<void>> made;
    made.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        made.push_back(detail::RunWhenAllChild<T>(std::move(tasks[i]), results[i], errors[i], latch));
    }
    auto runners = detail::ReleaseRunners(made);
    co_await detail::WhenAllStart(runners, latch);
    for (auto& e : errors) {
        if (e) std::rethrow_exception(e);
    }
    std::vector<T> out;
    out.reserve(results.size());
    for (auto& r : results) out.push_back(std::move(*r));
    co_return out;
}

}  // namespace Engine
