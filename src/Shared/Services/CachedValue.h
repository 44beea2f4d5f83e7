#pragma once
// CachedValue<T>: one value fetched asynchronously and good for a lifetime
// (10 s unless given). The first reader after the lifetime has run out
// fetches through the update function; readers that arrive meanwhile wait for
// that fetch (polling every 100 ms) and share its result. A failed fetch is
// reported (standard exception handling, no dialog), keeps the last value and
// holds further fetches back for 3 s plus a random 0 to 2 s.
//
//     CachedValue<NWLeaderboard> board([api](bool force) { return api->GetLeaderboard(); },
//                                      Engine::TimeSpan::FromSeconds(30), timeService);
//     NWLeaderboard now = co_await board.Get();
//
// A fetch that never completes would keep the value busy, and every later
// reader waiting, for ever: a fetch is therefore bounded by FETCH_TIMEOUT_MS
// (30 s) and then counts as failed (the fetch itself runs on and its late
// result is dropped). A waiting reader is thus bounded by that time plus one
// poll step.
//
// Lives in Services because it needs the clock (ITimeService) and the
// standard exception handling; it belongs to the utilities' namespace.
// The object must outlive the reads in progress. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Services/ICachedValue.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Utils {

template <typename T>
class CachedValue : public ICachedValue {
public:
    using UpdateFn = std::function<Engine::Task<T>(bool force)>;
    using OnDataModified = std::function<void(const T&)>;

    static constexpr Engine::TimeSpan DEFAULT_LIFETIME =
        Engine::TimeSpan::FromTicks(10000 * Engine::TimeSpan::TicksPerMillisecond);
    static constexpr Engine::TimeSpan HOLD_BACK = Engine::TimeSpan::FromTicks(
        3000 * Engine::TimeSpan::TicksPerMillisecond);  // the fixed part after a failed fetch
    static constexpr double HOLD_BACK_SPREAD_SECONDS = 2.0;
    static constexpr int POLL_MS = 100;
    static constexpr int FETCH_TIMEOUT_MS = 30000;

    CachedValue(UpdateFn updateFn, std::optional<Engine::TimeSpan> ttl,
                std::shared_ptr<Services::ITimeService> timeService, OnDataModified onDataModified = {})
        : value(GetDefault()),
          ttl(ttl.value_or(DEFAULT_LIFETIME)),
          timeService(std::move(timeService)),
          updateFn(std::move(updateFn)),
          onDataModified(std::move(onDataModified)) {}

    virtual Engine::Task<T> Get(bool force = false) {
        if (!force && timeService->UTCNow() <= expireTime) co_return value;
        if (co_await Wait()) co_return value;
        isBusy = true;
        if (!updateFn) {
            isBusy = false;
            co_return value;
        }
        std::exception_ptr failure;
        try {
            T fresh = co_await TaskExtensions::WithWaitCancellation(updateFn(force), {}, FETCH_TIMEOUT_MS);
            value = std::move(fresh);
            expireTime = timeService->UTCNow() + ttl;
            if (onDataModified) onDataModified(value);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            std::string message;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                message =
                    Format("CacheValue failed for {0}: {1}", FullTypeName<T>(), Extensions::GetMessage(e));
            } catch (...) {
                message = Format("CacheValue failed for {0}: {1}", FullTypeName<T>(), "unknown failure");
            }
            Engine::Spawn(ExceptionExtensions::StandardExceptionHandling(failure, message, Logger("Temp"),
                                                                         false, true, Logger::Level::Error));
            expireTime = timeService->UTCNow() + HOLD_BACK + Engine::TimeSpan::FromSeconds(Spread());
        }
        isBusy = false;
        co_return value;
    }

    // Waits while a fetch is under way; true when it had to wait at all.
    Engine::Task<bool> Wait() {
        bool waited = false;
        while (isBusy) {
            waited = true;
            co_await Engine::Delay(POLL_MS);
        }
        co_return waited;
    }

    // A reset record for a wire record (its missing-value sentinels), else the
    // type's empty value.
    static T GetDefault() {
        T made{};
        if constexpr (requires(T & t) { t.ResetState(); }) made.ResetState();
        return made;
    }

    bool IsBusy() const { return isBusy; }

private:
    static double Spread() {
        static std::mt19937 engine{std::random_device{}()};
        // Both ends possible.
        std::uniform_real_distribution<double> d(0.0, std::nextafter(HOLD_BACK_SPREAD_SECONDS, 3.0));
        return d(engine);
    }

    T value;
    Engine::DateTime expireTime = Engine::DateTime::MinValue;
    Engine::TimeSpan ttl;
    std::shared_ptr<Services::ITimeService> timeService;
    UpdateFn updateFn;
    OnDataModified onDataModified;
    bool isBusy = false;
};

}  // namespace Quorvel::Common::Utils
