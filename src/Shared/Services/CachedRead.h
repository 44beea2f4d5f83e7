#pragma once
// CachedRead<T>: the rules that CachedValue<T> and CachedObject<T> share, kept
// in one place. A value is good until its expiry; the first read after it
// (or a forced read) fetches, readers that arrive meanwhile wait for that
// fetch, polling every 100 ms, and get its result. A failed fetch is reported
// (standard exception handling, no dialog, under the logger "Temp"), keeps the
// last value and holds further fetches back for 3 s plus a random 0 to 2 s.
//
// Bounds: a fetch counts as failed after FETCH_TIMEOUT_MS (30 s; the fetch
// itself runs on and its late result is dropped), and a waiting reader gives
// up after MaxWaitMs and gets the value as it stands then. A fresh read never
// touches the busy flag, so it cannot let a second fetch start beside one
// that runs.
//
// A reader that has a failure road of its own reads with FailedRead::Throws:
// while the latest fetch failed (its own, the one it waited for, or the one
// whose hold-back is running) and nothing was stored since, it gets that
// failure instead of a value that looks real. Readers of the default
// (FailedRead::KeepsValue) are not changed by it.
//
// Not a class to use on its own: the two caches derive from it and give it
// their clock, their failure text and their hook for a stored value. The
// object must outlive the reads in progress. Main thread only.

#include <cmath>
#include <exception>
#include <functional>
#include <random>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Utils {

// What a read gets when the latest fetch failed.
enum class FailedRead {
    KeepsValue,  // the value as it stands (an empty record before the first success)
    Throws,      // the fetch's failure
};

template <typename T>
class CachedRead {
public:
    static constexpr Engine::TimeSpan DEFAULT_LIFETIME =
        Engine::TimeSpan::FromTicks(10000 * Engine::TimeSpan::TicksPerMillisecond);
    static constexpr Engine::TimeSpan HOLD_BACK = Engine::TimeSpan::FromTicks(
        3000 * Engine::TimeSpan::TicksPerMillisecond);  // the fixed part after a failed fetch
    static constexpr double HOLD_BACK_SPREAD_SECONDS = 2.0;
    static constexpr int POLL_MS = 100;
    static constexpr int FETCH_TIMEOUT_MS = 30000;

    // How long a reader waits for another reader's fetch before it takes the
    // value as it stands; the fetch bound plus one poll step unless set.
    int MaxWaitMs = FETCH_TIMEOUT_MS + POLL_MS;

    virtual ~CachedRead() = default;

    bool IsBusy() const { return isBusy; }
    // How many values have been stored: a reader tells by it whether its read
    // brought a new value.
    unsigned long StoredCount() const { return storedCount; }
    // How many fetches have failed, and the latest fetch's failure while
    // nothing was stored after it: a reader tells by the count whether its
    // read failed (the value then is the last one kept).
    unsigned long FailedCount() const { return failedCount; }
    std::exception_ptr LastFailure() const { return lastFailure; }

    // The value, or for a reader that takes failures the latest fetch's
    // failure while nothing was stored after it.
    const T& ValueOrFailure(FailedRead failedRead) const {
        if (failedRead == FailedRead::Throws && lastFailure) std::rethrow_exception(lastFailure);
        return value;
    }

    // A reset record for a wire record (its missing-value sentinels), else the
    // type's empty value.
    static T GetDefault() {
        T made{};
        if constexpr (requires(T & t) { t.ResetState(); }) made.ResetState();
        return made;
    }

    // Waits while a fetch is under way, at most MaxWaitMs; true when it had
    // to wait at all.
    Engine::Task<bool> Wait() {
        bool waited = false;
        int waitedMs = 0;
        while (isBusy && waitedMs < MaxWaitMs) {
            waited = true;
            co_await Engine::Delay(POLL_MS);
            waitedMs += POLL_MS;
        }
        co_return waited;
    }

protected:
    using Fetch = std::function<Engine::Task<T>()>;

    CachedRead(const char* failureFormat, Engine::TimeSpan ttl)
        : value(GetDefault()), ttl(ttl), failureFormat(failureFormat) {}

    virtual Engine::DateTime ClockNow() const = 0;
    // Called after every stored value.
    virtual void Stored() {}

    bool IsStale() const { return ClockNow() > expireTime; }

    // The read: `fetch` is absent when there is no update function.
    Engine::Task<T> Read(bool force, Fetch fetch, FailedRead failedRead = FailedRead::KeepsValue) {
        if (!force && !IsStale()) co_return ValueOrFailure(failedRead);
        if (co_await Wait()) co_return ValueOrFailure(failedRead);
        isBusy = true;
        if (!fetch) {
            isBusy = false;
            co_return value;
        }
        std::exception_ptr failure;
        try {
            T fresh = co_await TaskExtensions::WithWaitCancellation(fetch(), {}, FETCH_TIMEOUT_MS);
            Store(std::move(fresh));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            ++failedCount;
            lastFailure = failure;
            Report(failure);
            expireTime = ClockNow() + HOLD_BACK + Engine::TimeSpan::FromSeconds(Spread());
        }
        isBusy = false;
        co_return ValueOrFailure(failedRead);
    }

    // Runs a fetch made elsewhere under the busy flag, so readers that come
    // meanwhile wait for it; its value is stored, its failure passed on.
    Engine::Task<T> ReadThrough(Engine::Task<T> fetch) {
        isBusy = true;
        struct Idle {
            bool& busy;
            ~Idle() { busy = false; }
        } idle{isBusy};
        T fresh = co_await TaskExtensions::WithWaitCancellation(std::move(fetch), {}, FETCH_TIMEOUT_MS);
        isBusy = false;
        Store(std::move(fresh));
        co_return value;
    }

    void Store(T updatedValue) {
        value = std::move(updatedValue);
        lastFailure = nullptr;
        expireTime = ClockNow() + ttl;
        ++storedCount;
        Stored();
    }

    T value;
    Engine::DateTime expireTime = Engine::DateTime::MinValue;
    Engine::TimeSpan ttl;
    bool isBusy = false;
    // The failure of the latest fetch, until a value is stored.
    std::exception_ptr lastFailure;

private:
    void Report(std::exception_ptr failure) const {
        std::string message;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            message = Format(failureFormat, FullTypeName<T>(), Extensions::GetMessage(e));
        } catch (...) {
            message = Format(failureFormat, FullTypeName<T>(), "unknown failure");
        }
        Engine::Spawn(ExceptionExtensions::StandardExceptionHandling(failure, message, Logger("Temp"), false,
                                                                     true, Logger::Level::Error));
    }

    static double Spread() {
        static std::mt19937 engine{std::random_device{}()};
        // Both ends possible.
        std::uniform_real_distribution<double> d(0.0, std::nextafter(HOLD_BACK_SPREAD_SECONDS, 3.0));
        return d(engine);
    }

    const char* failureFormat;
    unsigned long storedCount = 0;
    unsigned long failedCount = 0;
};

}  // namespace Quorvel::Common::Utils
