#pragma once
// Cooperative cancellation, after .NET's model.
//
// A CancellationTokenSource owns the "cancel" switch; CancellationTokens are
// cheap copies that observe it. A default-constructed token can never be
// cancelled. Register() returns a move-only registration whose destructor
// guarantees that its callback will not run afterwards. Callbacks run
// synchronously inside Cancel(), in the order they were registered; engine
// awaiters only post their resumption from there, they never resume inline.
//
// Every callback runs even when an earlier one throws; Cancel() then raises
// an AggregateException holding every failure, in order. A callback may
// destroy the source it is running under: the shared state outlives the call.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class OperationCanceledException : public std::exception {
public:
    OperationCanceledException() = default;
    explicit OperationCanceledException(std::string message) : message_(std::move(message)), custom_(true) {}
    // The usual message is not copied into each exception (a cancellation
    // is how work ends early, so it is thrown often).
    const char* what() const noexcept override {
        return custom_ ? message_.c_str() : "The operation was canceled.";
    }

private:
    std::string message_;
    bool custom_ = false;
};

// Several failures raised together (by Cancel(), say).
class AggregateException : public std::exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> inner);
    const char* what() const noexcept override { return message_.c_str(); }
    const std::vector<std::exception_ptr>& InnerExceptions() const { return inner_; }

private:
    std::vector<std::exception_ptr> inner_;
    std::string message_;
};

namespace detail {
struct CancelState {
    bool cancelled = false;
    std::uint64_t nextId = 1;
    // The earliest callback is kept inline (most tokens have one at a time),
    // the later ones in the list; ids grow in the order of registration.
    std::uint64_t firstId = 0;
    std::function<void()> first;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    void Add(std::uint64_t id, std::function<void()> callback);
    void Remove(std::uint64_t id);
    void Cancel();
};
}  // namespace detail

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancelState> s, std::uint64_t id)
        : state_(std::move(s)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& o) noexcept
        : state_(std::move(o.state_)), id_(o.id_) {
        o.id_ = 0;
    }
    CancellationRegistration& operator=(CancellationRegistration&& o) noexcept {
        if (this != &o) {
            Dispose();
            state_ = std::move(o.state_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }
    void Dispose() {
        if (id_ != 0) {
            if (auto s = state_.lock()) s->Remove(id_);
        }
        id_ = 0;
    }

private:
    std::weak_ptr<detail::CancelState> state_;
    std::uint64_t id_ = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;  // never cancelled
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs the callback at once when the token is already cancelled.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a.state_ == b.state_;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource() = default;

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    // Throws AggregateException when callbacks failed (all of them still ran).
    void Cancel() {
        auto keep = state_;  // a callback may destroy this source
        keep->Cancel();
    }
    // Cancels after the given real-time milliseconds (on the main loop).
    void CancelAfter(int milliseconds);

    // A source that is cancelled when any of the given tokens is.
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<detail::CancelState> state_;
    std::vector<CancellationRegistration> links_;
    std::uint64_t timer_ = 0;
};

}  // namespace Engine
