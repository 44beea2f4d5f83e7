#pragma once
// FutureExtensions: awaiting a task of the task engine from a coroutine.
//
//     Engine::Task<void> ShowBanner(Engine::Transform& t) {
//         co_await Async(Tasks::MoveTo(t, {0, 100, 0}, 0.5f));
//         ...  // runs inside the tween's completion callbacks
//     }
//
// The awaiting coroutine continues only when the task completes (or is
// cancelled with completion); a task that is already complete lets it go on
// at once. When the use it waits for ends any other way (cancelled without
// completion, force-cancelled, failed) the coroutine is never resumed: it is
// abandoned, and the root of its chain (Engine::Spawn or a Timing routine)
// destroys the chain, so its frame is released and nothing after the await
// runs. The same holds when the task object was already handed out for a
// later use before the await. Each such abandonment writes one warning that
// names the chain (its root's id and the site of the await that ends it) and
// the awaited task.

#include <coroutine>
#include <memory>
#include <source_location>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing::Extensions::Async {

namespace detail {
// Lives as long as the completion callback that resumes the coroutine; when
// the task drops that callback without calling it, the coroutine is
// abandoned.
struct AwaitLink {
    std::coroutine_handle<> handle;
    Engine::detail::PromiseBase* promise = nullptr;
    bool resumed = false;
    bool detached = false;  // the coroutine frame is gone
    // What the abandonment warning says of the awaited task, put into words
    // only for the warning (the task may be recycled by then).
    bool hasAwaited = false;
    std::string_view awaitedType;
    std::source_location awaitedSite;
    const char* awaitFile = "";
    unsigned awaitLine = 0;
    ~AwaitLink();
};
}  // namespace detail

class FutureAwaiter {
public:
    explicit FutureAwaiter(FutureRef<> future, std::source_location where = {})
        : future(future), where_(where) {}
    FutureAwaiter(FutureAwaiter&& o) noexcept
        : future(o.future), where_(o.where_), link_(std::move(o.link_)) {}
    ~FutureAwaiter();

    bool IsCompleted() const;
    bool await_ready() const { return IsCompleted(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h, Engine::detail::PromiseOf(h));
    }
    // Awaiting a task yields no value and never fails.
    void GetResult() const {}
    void await_resume() const {}

    FutureRef<> future;

private:
    void Suspend(std::coroutine_handle<> h, Engine::detail::PromiseBase* promise);
    std::source_location where_;  // the await's call site
    std::weak_ptr<detail::AwaitLink> link_;
};

class FutureAwaitable {
public:
    explicit FutureAwaitable(FutureRef<> future, std::source_location where = {})
        : future(future), where(where) {}
    FutureAwaiter GetAwaiter() const { return FutureAwaiter(future, where); }
    FutureAwaiter operator co_await() const { return GetAwaiter(); }

    FutureRef<> future;
    std::source_location where;
};

inline FutureAwaitable Async(FutureRef<> future,
                             std::source_location where = std::source_location::current()) {
    return FutureAwaitable(future, where);
}

}  // namespace Quorvel::Common::Sequencing::Extensions::Async
