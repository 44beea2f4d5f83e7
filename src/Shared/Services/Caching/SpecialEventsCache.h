#pragma once
// SpecialEventsCache: the client's memory of special events, their
// leaderboards and their activity feeds. It keeps the two server lists (all
// events grouped Current / Next / Last, 30 s; the home screen's events,
// 30 s), one SpecialEventCachedObject per event (40 s), filed by id and, for
// events reached by access code, by code, and the order in which the server
// listed them, so that a list read inside its lifetime is answered from
// memory with each event's latest value. Events the player joins, creates,
// starts or cancels are filed in or dropped at once and announced with
// SpecialEventsCacheUpdated.
//
// A new user (UserDataUpdated with IsNewUser) empties all of it: the lists
// are made anew, so a read still under way for the previous user stores
// nothing here. A grouped read that files lists whose groups differ from the
// kept ones tells `onGroupsChanged` (the service publishes
// SpecialEventsDataUpdated with it). A failed list refresh files nothing:
// the per-event objects keep the fresher values they may have.
//
// Owned by SpecialEventsService; main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Services/CachedObject.h"
#include "src/Shared/Services/Caching/SpecialEventCachedObject.h"
#include "src/Shared/Services/Events.h"

namespace Quorvel::Common::Services {

class SpecialEventsCache {
public:
    static constexpr Engine::TimeSpan LIST_TTL =
        Engine::TimeSpan::FromTicks(30 * Engine::TimeSpan::TicksPerSecond);
    static constexpr const char* ALL_KEY = "ALL_KEY";
    static constexpr const char* HOME_KEY = "HOME_KEY";

    using GroupsChanged = std::function<void(const Networking::NWSpecialEventsData&)>;

    // How long a read waits for another read's refresh of the same list,
    // event, leaderboard or feed before it takes the value as it stands.
    static inline int WaitBoundMs = Utils::CachedRead<Networking::NWSpecialEvent>::FETCH_TIMEOUT_MS +
                                    Utils::CachedRead<Networking::NWSpecialEvent>::POLL_MS;

    // How many events that no list holds (looked up by id or by code) are
    // kept, each with its leaderboard and feed; past it the longest kept is
    // dropped. With the bound on each reply it bounds the cache's bytes.
    static inline std::size_t MaxLooseEvents = 64;

    explicit SpecialEventsCache(GroupsChanged onGroupsChanged = {});
    ~SpecialEventsCache();
    SpecialEventsCache(const SpecialEventsCache&) = delete;
    SpecialEventsCache& operator=(const SpecialEventsCache&) = delete;

    void UserUpdated(const Events::UserDataUpdated& dispatchable);
    void ClearAllCaches();

    Engine::Task<Networking::NWSpecialEventsData> GetAllSpecialEventsGrouped(
        bool forceUpdate, Utils::FailedRead failedRead = Utils::FailedRead::KeepsValue);
    // Current, then Last, then Next.
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetAllSpecialEvents(
        bool forceUpdate = false, Utils::FailedRead failedRead = Utils::FailedRead::KeepsValue);
    // The tournaments of GetAllSpecialEvents.
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetAllAdhocSpecialEvents(
        bool forceUpdate = false, Utils::FailedRead failedRead = Utils::FailedRead::KeepsValue);
    Engine::Task<Quorvel::List<Networking::NWSpecialEvent>> GetHomeSpecialEvents(bool forceUpdate);
    Engine::Task<Networking::NWSpecialEvent> GetSpecialEvent(std::string id, bool forceUpdate);
    Engine::Task<Networking::NWLeaderboard> GetSpecialEventLeaderboard(std::string id, bool force);
    Engine::Task<Networking::NWLeaderboard> GetSpecialEventTopLeaderboard(std::string id);
    Engine::Task<Networking::NWFeedItems> GetSpecialEventFeed(std::string id);
    // The event an access code names. The first look-up of a code fails with
    // the request's failure; a code whose look-up failed, or whose event came
    // back without an id, is not kept. Look-ups of one code that arrive
    // together share one request.
    Engine::Task<Networking::NWSpecialEvent> GetInviteOnlySpecialEvent(std::string inviteCode);

    void AddSpecialEvent(const Networking::NWSpecialEvent& specialEvent);
    void RemoveSpecialEvent(const Networking::NWSpecialEvent& specialEvent);

    // For tests and the service: what is filed.
    bool HoldsId(const std::string& id) const { return allSpecialEventsCache.contains(id); }
    bool HoldsCode(const std::string& code) const { return inviteOnlySpecialEventsCache.contains(code); }

private:
    using EventObject = std::shared_ptr<SpecialEventCachedObject>;
    using EventMap = std::map<std::string, EventObject>;
    using Ordered = std::vector<EventObject>;

    struct Lists {
        Utils::CachedObject<Networking::NWSpecialEventsData> all;
        Utils::CachedObject<Networking::NWHomeSpecialEventsData> home;
        Lists();
    };

    Engine::Task<Networking::NWSpecialEvent> GetSpecialEvent(std::string cachedId, EventMap& cache,
                                                             bool isInviteOnlyUpdate, bool forceUpdate);
    EventObject GetOrAddCachedEvent(const std::string& id, EventMap& cache, bool isInviteOnlyUpdate);
    // GetOrAddCachedEvent for a look-up outside the lists, which keeps the
    // loose events within their bound.
    EventObject GetOrAddLooseEvent(const std::string& id, EventMap& cache, bool isInviteOnlyUpdate);
    void TrimLooseEvents();
    Ordered BuildOrderCacheReference(const Quorvel::List<Networking::NWSpecialEvent>& events) const;
    void AddOrUpdateEventCacheValue(
        const std::vector<const Quorvel::List<Networking::NWSpecialEvent>*>& events);
    Networking::NWSpecialEventsData GroupsFromReferences() const;
    static void CacheThemeFor(const Networking::NWSpecialEvent& specialEvent);

    // Forwards the bus's user changes while the cache lives.
    struct UserListener {
        SpecialEventsCache* cache;
        void On(const Events::UserDataUpdated& e) { cache->UserUpdated(e); }
    };
    std::shared_ptr<UserListener> userListener;

    GroupsChanged onGroupsChanged;
    EventMap allSpecialEventsCache;
    EventMap inviteOnlySpecialEventsCache;
    std::shared_ptr<Lists> lists;
    Ordered allCurrentOrderedCachedObjectReference;
    Ordered allLastOrderedCachedObjectReference;
    Ordered allNextOrderedCachedObjectReference;
    Ordered homeOrderedCachedObjectReference;
    // Every event object in the order it was made (held weakly).
    std::vector<std::weak_ptr<SpecialEventCachedObject>> madeOrder;
};

}  // namespace Quorvel::Common::Services
