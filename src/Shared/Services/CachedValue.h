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
// result is dropped); a waiting reader gives up after MaxWaitMs. The rules
// are CachedRead's, shared with the special events' CachedObject.
//
// Lives in Services because it needs the clock (ITimeService) and the
// standard exception handling; it belongs to the utilities' namespace.
// The object must outlive the reads in progress. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "src/Shared/Services/CachedRead.h"
#include "src/Shared/Services/ICachedValue.h"
#include "src/Shared/Services/ITimeService.h"

namespace Quorvel::Common::Utils {

template <typename T>
class CachedValue : public ICachedValue, public CachedRead<T> {
public:
    using UpdateFn = std::function<Engine::Task<T>(bool force)>;
    using OnDataModified = std::function<void(const T&)>;

    CachedValue(UpdateFn updateFn, std::optional<Engine::TimeSpan> ttl,
                std::shared_ptr<Services::ITimeService> timeService, OnDataModified onDataModified = {})
        : CachedRead<T>("CacheValue failed for {0}: {1}", ttl.value_or(CachedRead<T>::DEFAULT_LIFETIME)),
          timeService(std::move(timeService)),
          updateFn(std::move(updateFn)),
          onDataModified(std::move(onDataModified)) {}

    virtual Engine::Task<T> Get(bool force = false) { return Get(force, FailedRead::KeepsValue); }
    // The read of a reader with a failure road of its own (FailedRead::Throws).
    Engine::Task<T> Get(bool force, FailedRead failedRead) {
        typename CachedRead<T>::Fetch fetch;
        if (updateFn) fetch = [this, force] { return updateFn(force); };
        return this->Read(force, std::move(fetch), failedRead);
    }

private:
    Engine::DateTime ClockNow() const override { return timeService->UTCNow(); }
    void Stored() override {
        if (onDataModified) onDataModified(this->value);
    }

    std::shared_ptr<Services::ITimeService> timeService;
    UpdateFn updateFn;
    OnDataModified onDataModified;
};

}  // namespace Quorvel::Common::Utils
