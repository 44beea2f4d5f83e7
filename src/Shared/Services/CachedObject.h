#pragma once
// CachedObject<T>: one server value of the special events (a list, an event,
// a leaderboard, a feed) kept in memory for its lifetime and refreshed on
// demand through the update function it is given. It keeps CachedValue's
// rules (CachedRead): a fresh value is returned without a call; one refresh
// runs at a time and readers that arrive during it get its result; a failed
// refresh never reaches the reader, who gets the previous value, and the
// object is tried again 3 to 5 s later. On top of them it can be given a
// value from elsewhere (ForceValue), made stale (Clear), given another
// lifetime (OverrideTtl, PauseUpdates), and told of each stored value
// (OnValueSet, for subclasses).
//
//     CachedObject<NWLeaderboard> board(id, [](bool, ICachedObject<NWLeaderboard>& self) {
//         return FetchBoard(self.Id());
//     }, TimeSpan::FromSeconds(60));
//     NWLeaderboard rows = co_await board.Get(false);
//
// The clock is ITimeService.UTCNow, resolved from the service locator on each
// use (the device's UTC clock when none is bound). The update function is
// started before the first suspension of a read: what it needs of the object
// it must read then, as the object may be dropped while the fetch runs (a
// reader holds the object it reads). Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Task.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CachedRead.h"
#include "src/Shared/Services/ICachedObject.h"
#include "src/Shared/Services/ITimeService.h"

namespace Quorvel::Common::Utils {

template <typename T>
class CachedObject : public ICachedObject<T>, public CachedRead<T> {
public:
    using UpdateFn = std::function<Engine::Task<T>(bool force, ICachedObject<T>& cachedObject)>;
    using OnDataModified = std::function<void(const T&)>;

    // The base delay of a retry after a failed refresh.
    static constexpr Engine::TimeSpan defaultTtl = CachedRead<T>::HOLD_BACK;
    static constexpr Engine::TimeSpan PAUSED_TTL =
        Engine::TimeSpan::FromTicks(10 * Engine::TimeSpan::TicksPerDay);

    explicit CachedObject(std::string id, std::optional<Engine::TimeSpan> ttl = std::nullopt,
                          OnDataModified onDataModified = {})
        : CachedRead<T>("CachedObject failed for {0}: {1}", ttl.value_or(CachedRead<T>::DEFAULT_LIFETIME)),
          id(std::move(id)),
          onValueModified(std::move(onDataModified)) {}
    CachedObject(std::string id, UpdateFn updateFunction, std::optional<Engine::TimeSpan> ttl,
                 OnDataModified onDataModified = {})
        : CachedObject(std::move(id), ttl, std::move(onDataModified)) {
        UpdateFunction = std::move(updateFunction);
    }

    const std::string& Id() const override { return id; }
    // The current value, fresh or stale; never refreshes.
    virtual const T& Value() const { return this->value; }
    // Stores a value obtained elsewhere exactly as a refresh would.
    virtual void ForceValue(T newValue) { this->Store(std::move(newValue)); }
    // The next stored value lives 10 days.
    virtual void PauseUpdates() { OverrideTtl(PAUSED_TTL); }
    // The lifetime of the next stored value; the present expiry stays.
    virtual void OverrideTtl(Engine::TimeSpan newTtl) { this->ttl = newTtl; }
    virtual bool ShouldUpdate() const { return this->IsStale(); }
    // Stale from the next clock tick on; the value stays readable.
    virtual void Clear() { this->expireTime = ClockNow(); }
    virtual Engine::Task<T> Get(bool force) { return Get(force, FailedRead::KeepsValue); }
    // The read of a reader with a failure road of its own (FailedRead::Throws).
    Engine::Task<T> Get(bool force, FailedRead failedRead) {
        typename CachedRead<T>::Fetch fetch;
        if (UpdateFunction) fetch = [this, force] { return UpdateFunction(force, *this); };
        return this->Read(force, std::move(fetch), failedRead);
    }
    virtual void OnValueSet() {}

    // Stores the result of a fetch made elsewhere, as a refresh under the
    // busy flag: readers that come meanwhile wait for it. Its failure is
    // passed on and nothing is stored.
    Engine::Task<T> SetValueFrom(Engine::Task<T> fetch) { return this->ReadThrough(std::move(fetch)); }

    Engine::TimeSpan Ttl() const { return this->ttl; }
    Engine::DateTime ExpireTime() const { return this->expireTime; }

protected:
    UpdateFn UpdateFunction;

private:
    Engine::DateTime ClockNow() const override {
        auto time = Services::ServiceLocator::Get<Services::ITimeService>();
        return time ? time->UTCNow() : Engine::DateTime::UtcNow();
    }
    void Stored() override {
        OnValueSet();
        if (onValueModified) onValueModified(this->value);
    }

    std::string id;
    OnDataModified onValueModified;
};

}  // namespace Quorvel::Common::Utils
