/*
 * Runs registered callbacks once when a source is cancelled. Source, tokens and registrations meet
 * in one CancelState: Register adds a callback under a growing id, a registration removes it by
 * that id, and Cancel drains what is left in order. Timers and linked sources end in the same
 * Cancel but hold the state weakly, so they do not keep it alive.
 */
#include "engine/core/Cancellation.h"

#include <algorithm>

#include "engine/core/FramePool.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace detail {

void CancelState::Add(std::uint64_t id, std::function<void()> callback) {
    // The inline slot is refilled only when the list is empty too. With 1 and 2 registered and 1
    // removed, 3 must queue behind 2 to keep the order.
    if (firstId == 0 && callbacks.empty()) {
        firstId = id;
        first = std::move(callback);
        return;
    }
    callbacks.emplace_back(id, std::move(callback));
}

void CancelState::Remove(std::uint64_t id) {
    if (id == firstId) {
        firstId = 0;
        first = nullptr;
        return;
    }
    // An id whose callback has already run matches nothing here, so late removal does no harm.
    std::erase_if(callbacks, [id](const auto& p) { return p.first == id; });
}

void CancelState::Cancel() {
    if (cancelled) return;
    // Set before the loop: a repeated or nested Cancel returns at once, and a callback registered
    // meanwhile runs immediately instead of being queued.
    cancelled = true;
    // Run each callback once; one that unregisters another is honoured. The
    // caller holds this state alive for the whole loop.
    std::vector<std::exception_ptr> failures;
    while (firstId != 0 || !callbacks.empty()) {
        std::function<void()> cb;
        if (firstId != 0) {
            cb = std::move(first);
            first = nullptr;
            firstId = 0;
        } else {
            // Moved out and erased before the call, because the callback may itself change the
            // list.
            cb = std::move(callbacks.front().second);
            callbacks.erase(callbacks.begin());
        }
        try {
            cb();
        } catch (const AggregateException& nested) {
            // A linked source's failures join this list instead of nesting.
            for (const auto& e : nested.InnerExceptions()) failures.push_back(e);
        } catch (...) {
            failures.push_back(std::current_exception());
        }
    }
    if (!failures.empty()) throw AggregateException(std::move(failures));
}

}  // namespace detail

AggregateException::AggregateException(std::vector<std::exception_ptr> inner) : inner_(std::move(inner)) {
    message_ = "One or more errors occurred.";
    for (const auto& e : inner_) {
        // Rethrowing is how the text inside an exception_ptr is reached. Failures "a" and "b" give
        // "One or more errors occurred. (a) (b)".
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            message_ += std::string(" (") + x.what() + ")";
        } catch (...) {
            message_ += " (a non-standard error)";
        }
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    // Without a state the token can never be cancelled, so the callback is dropped without
    // running.
    if (!state_) return {};
    if (state_->cancelled) {
        // Runs in the caller's stack, so an exception from it reaches the caller directly, not
        // wrapped in an AggregateException.
        callback();
        return {};
    }
    auto id = state_->nextId++;
    state_->Add(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(detail::MakePooled<detail::CancelState>()) {}

void CancellationTokenSource::CancelAfter(int milliseconds) {
    std::weak_ptr<detail::CancelState> weak = state_;
    // A new delay replaces the pending one; they do not add up.
    if (timer_ != 0) Runtime::CancelTimer(timer_);
    timer_ = Runtime::AddTimer(Clock::Realtime, milliseconds / 1000.0, [weak] {
        if (auto s = weak.lock()) s->Cancel();
    });
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource cts;
    std::weak_ptr<detail::CancelState> weak = cts.state_;
    for (const auto& t : tokens) {
        // One cancelled token settles the result, so the remaining tokens are not linked.
        if (t.IsCancellationRequested()) {
            cts.Cancel();
            break;
        }
        cts.links_.push_back(t.Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        }));
    }
    return cts;
}

}  // namespace Engine
