/*
 * Keeps one shared object per special event and answers the grouped lists, the home list and
 * single-event reads from these objects. A list answer is first written into the objects by id,
 * then the ordered lists are rebuilt as pointers to them, so a later refresh of one event shows in
 * the lists that hold it. Events found by access code have a map of their own and are also filed
 * under their id. Reads remember the list holder they began with and file nothing if a user change
 * has replaced it. Objects in no ordered list are loose, and the oldest of them are dropped above
 * a limit.
 */
#include "src/Shared/Services/Caching/SpecialEventsCache.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetHomeSpecialEventsRequest.h"
#include "src/Shared/Networking/Requests/GetInviteOnlySpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetSpecialEventsRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

using namespace Networking;
using EventList = Quorvel::List<NWSpecialEvent>;

namespace {

std::shared_ptr<INetworkApi> NetworkApi() {
    auto api = ServiceLocator::Get<INetworkApi>();
    if (!api) throw std::logic_error("SpecialEventsCache: no request pipeline is bound");
    return api;
}

// An absent id and an empty one count alike. The id is dereferenced in this file only after this
// check.
bool HasId(const NWSpecialEvent& e) {
    return e.Id && !e.Id->empty();
}

const Utils::Logger& Log() {
    static const Utils::Logger logger = Utils::Logger::GetLogger<SpecialEventsCache>();
    return logger;
}

}  // namespace

// The fetch functions capture nothing, so a holder replaced by ClearAllCaches can still finish a
// read for the caller that keeps it alive.
SpecialEventsCache::Lists::Lists()
    : all(
          ALL_KEY,
          [](bool, Utils::ICachedObject<NWSpecialEventsData>&) {
              return NetworkApi()->ExecuteRequest(std::make_shared<Requests::GetSpecialEventsRequest>(),
                                                  "GetAllSpecialEvents", __FILE__, __LINE__);
          },
          LIST_TTL),
      home(
          HOME_KEY,
          [](bool, Utils::ICachedObject<NWHomeSpecialEventsData>&) {
              return NetworkApi()->ExecuteRequest(std::make_shared<Requests::GetHomeSpecialEventsRequest>(),
                                                  "GetHomeSpecialEvents", __FILE__, __LINE__);
          },
          LIST_TTL) {
    // Bounds how long a reader waits for another reader's list fetch, in place of CachedRead's
    // default of 30.1 s.
    all.MaxWaitMs = home.MaxWaitMs = WaitBoundMs;
}

SpecialEventsCache::SpecialEventsCache(GroupsChanged onGroupsChanged)
    : userListener(std::make_shared<UserListener>(UserListener{this})),
      onGroupsChanged(std::move(onGroupsChanged)),
      lists(std::make_shared<Lists>()) {
    // The subscription is tried once, so the bus has to be bound before this object is made.
    if (auto bus = ServiceLocator::Get<IEventDispatchService>())
        bus->AddListener(EventHandler<Events::UserDataUpdated>::Of(userListener, &UserListener::On));
}

// The bus holds the listener weakly: once it is gone the handler is skipped.
SpecialEventsCache::~SpecialEventsCache() = default;

void SpecialEventsCache::UserUpdated(const Events::UserDataUpdated& dispatchable) {
    // Other updates of the same user's data leave the caches as they are.
    if (dispatchable.IsNewUser) ClearAllCaches();
}

// Raises neither the groups callback nor SpecialEventsCacheUpdated. Event objects that a read
// still holds live on until that read ends.
void SpecialEventsCache::ClearAllCaches() {
    allSpecialEventsCache.clear();
    inviteOnlySpecialEventsCache.clear();
    // New list objects: stale at once, and a read still under way for the
    // previous user finds its object replaced and files nothing.
    lists = std::make_shared<Lists>();
    allCurrentOrderedCachedObjectReference.clear();
    allLastOrderedCachedObjectReference.clear();
    allNextOrderedCachedObjectReference.clear();
    homeOrderedCachedObjectReference.clear();
    madeOrder.clear();
}

// Takes the values as they stand now, without a request, so an event refreshed on its own since
// the last list answer appears with its newer data. The grouping is the stored one and is not
// worked out from dates again: an event that has ended meanwhile stays in Current until the lists
// are rebuilt.
NWSpecialEventsData SpecialEventsCache::GroupsFromReferences() const {
    const auto values = [](const Ordered& objects) {
        auto list = EventList::Empty();
        for (const auto& o : objects) list.Add(o->Value());
        return list;
    };
    NWSpecialEventsData data;
    data.Current = values(allCurrentOrderedCachedObjectReference);
    data.Next = values(allNextOrderedCachedObjectReference);
    data.Last = values(allLastOrderedCachedObjectReference);
    return data;
}

Engine::Task<NWSpecialEventsData> SpecialEventsCache::GetAllSpecialEventsGrouped(
    bool forceUpdate, Utils::FailedRead failedRead) {
    // This second owner keeps the list object alive across the wait below, and comparing it with
    // the member afterwards shows whether the user changed.
    auto held = lists;
    if (!forceUpdate && !held->all.ShouldUpdate()) {
        held->all.ValueOrFailure(failedRead);  // a failure still held back reaches such a reader
        co_return GroupsFromReferences();
    }
    // Get hides a failed refresh from readers that keep the value, so the counter has to tell.
    // With 4 stored before, 5 afterwards means new data to file, while 4 means the refresh failed
    // and the objects answer. A reader that asked for failures leaves by exception at the Get.
    const auto storedBefore = held->all.StoredCount();
    NWSpecialEventsData data = co_await held->all.Get(forceUpdate, failedRead);
    // Another user meanwhile: this answer is not theirs to keep.
    if (held != lists) co_return data;
    // A failed refresh (or one this call only waited for, filed by the call
    // that made it): the objects keep what they hold, which may be fresher.
    if (held->all.StoredCount() == storedBefore) co_return GroupsFromReferences();
    // The values must be filed before the ordered lists are built, because
    // BuildOrderCacheReference finds only events that are already in the map. An event named in
    // two groups shares one object.
    AddOrUpdateEventCacheValue({&data.Current, &data.Last, &data.Next});
    const auto ids = [](const Ordered& objects) {
        std::vector<std::string> out;
        for (const auto& o : objects) out.push_back(o->Id());
        return out;
    };
    // Only ids and their order are compared. An event moving from Next to Current, or a and b
    // changing places, counts as a change; a new title or date does not. This copy has to be taken
    // before the three lists are rebuilt.
    const auto before =
        std::make_tuple(ids(allCurrentOrderedCachedObjectReference), ids(allNextOrderedCachedObjectReference),
                        ids(allLastOrderedCachedObjectReference));
    allLastOrderedCachedObjectReference = BuildOrderCacheReference(data.Last);
    allCurrentOrderedCachedObjectReference = BuildOrderCacheReference(data.Current);
    allNextOrderedCachedObjectReference = BuildOrderCacheReference(data.Next);
    const auto after =
        std::make_tuple(ids(allCurrentOrderedCachedObjectReference), ids(allNextOrderedCachedObjectReference),
                        ids(allLastOrderedCachedObjectReference));
    TrimLooseEvents();  // events the server no longer lists are loose now
    // Comes last, so a callback that reads the cache finds the new groups in place.
    if (before != after && onGroupsChanged) onGroupsChanged(data);
    co_return data;
}

Engine::Task<EventList> SpecialEventsCache::GetAllSpecialEvents(bool forceUpdate,
                                                                Utils::FailedRead failedRead) {
    const NWSpecialEventsData grouped = co_await GetAllSpecialEventsGrouped(forceUpdate, failedRead);
    auto all = EventList::Empty();
    // The flat list runs current, past, upcoming, each group in its own order.
    for (const auto* group : {&grouped.Current, &grouped.Last, &grouped.Next}) {
        for (const auto& e : *group) all.Add(e);
    }
    co_return all;
}

Engine::Task<EventList> SpecialEventsCache::GetAllAdhocSpecialEvents(bool forceUpdate,
                                                                     Utils::FailedRead failedRead) {
    const EventList all = co_await GetAllSpecialEvents(forceUpdate, failedRead);
    auto tournaments = EventList::Empty();
    for (const auto& e : all) {
        // The type of each value decides, and the order of the full list is kept.
        if (SpecialEventsService::IsTournament(e.Type)) tournaments.Add(e);
    }
    co_return tournaments;
}

Engine::Task<EventList> SpecialEventsCache::GetHomeSpecialEvents(bool forceUpdate) {
    auto held = lists;
    // Evaluated at each use, so after a failed refresh it returns what the objects hold at that
    // moment and not what they held before the wait.
    const auto values = [this] {
        auto list = EventList::Empty();
        for (const auto& o : homeOrderedCachedObjectReference) list.Add(o->Value());
        return list;
    };
    if (!forceUpdate && !held->home.ShouldUpdate()) co_return values();
    const auto storedBefore = held->home.StoredCount();
    NWHomeSpecialEventsData data = co_await held->home.Get(forceUpdate);
    if (held != lists) co_return data.Events;
    if (held->home.StoredCount() == storedBefore) co_return values();
    AddOrUpdateEventCacheValue({&data.Events});
    // No trim follows here. Events that left the home list become loose and are considered at the
    // next trim.
    homeOrderedCachedObjectReference = BuildOrderCacheReference(data.Events);
    co_return data.Events;
}

void SpecialEventsCache::AddOrUpdateEventCacheValue(const std::vector<const EventList*>& events) {
    for (const auto* group : events) {
        for (const auto& e : *group) {
            // An event without an id cannot be read again or told apart.
            if (!HasId(e)) continue;
            // This look-up does not trim, on purpose: new events are in no ordered list yet and
            // could be dropped as loose before the lists are built. ForceValue also restarts the
            // event's lifetime and makes its next leaderboard and feed reads go to the server.
            GetOrAddCachedEvent(*e.Id, allSpecialEventsCache, false)->ForceValue(e);
            CacheThemeFor(e);
        }
    }
}

// Events without an id, or not filed, are left out, so the result can be shorter than the input.
// The order of the input is kept.
SpecialEventsCache::Ordered SpecialEventsCache::BuildOrderCacheReference(const EventList& events) const {
    Ordered out;
    for (const auto& e : events) {
        if (!HasId(e)) continue;
        if (auto found = allSpecialEventsCache.find(*e.Id); found != allSpecialEventsCache.end())
            out.push_back(found->second);
    }
    return out;
}

SpecialEventsCache::EventObject SpecialEventsCache::GetOrAddCachedEvent(const std::string& id,
                                                                        EventMap& cache,
                                                                        bool isInviteOnlyUpdate) {
    // Indexing adds an empty entry for an unknown key, which is filled at once. For a known key
    // the flag is ignored: the object keeps the way of refreshing it was made with.
    auto& filed = cache[id];
    if (!filed) {
        filed = std::make_shared<SpecialEventCachedObject>(id, isInviteOnlyUpdate,
                                                           SpecialEventCachedObject::EVENT_TTL);
        // The event and its three attached caches each wait on their own, so each needs the bound.
        filed->MaxWaitMs = filed->leaderboardCache.MaxWaitMs = filed->topLeaderboardCache.MaxWaitMs =
            filed->feedCache.MaxWaitMs = WaitBoundMs;
        // Held weakly, so this record of age keeps no object alive. New objects go to the end,
        // which leaves the oldest in front.
        madeOrder.push_back(filed);
    }
    return filed;
}

SpecialEventsCache::EventObject SpecialEventsCache::GetOrAddLooseEvent(const std::string& id, EventMap& cache,
                                                                       bool isInviteOnlyUpdate) {
    EventObject object = GetOrAddCachedEvent(id, cache, isInviteOnlyUpdate);
    // The new object is the youngest, so it is the last to be dropped. The local pointer keeps it
    // usable for the caller even if the trim takes it out of the maps.
    TrimLooseEvents();
    return object;
}

// Rebuilds the record of age and drops the oldest loose objects above MaxLooseEvents. Age counts
// from when an object was made; reading it does not renew it.
void SpecialEventsCache::TrimLooseEvents() {
    std::set<const SpecialEventCachedObject*> listed;
    for (const auto* list : {&allCurrentOrderedCachedObjectReference, &allNextOrderedCachedObjectReference,
                             &allLastOrderedCachedObjectReference, &homeOrderedCachedObjectReference}) {
        for (const auto& o : *list) listed.insert(o.get());
    }
    // Compares objects and not keys, since one object can be filed under both an access code and
    // an event id. An object that only a reader still holds is not filed, and its entry in
    // madeOrder goes.
    const auto filed = [this](const EventObject& o) {
        for (const auto* map : {&allSpecialEventsCache, &inviteOnlySpecialEventsCache}) {
            for (const auto& [key, held] : *map)
                if (held == o) return true;
        }
        return false;
    };
    std::vector<EventObject> loose;
    std::vector<std::weak_ptr<SpecialEventCachedObject>> kept;
    for (const auto& weak : madeOrder) {
        EventObject o = weak.lock();
        if (!o || !filed(o)) continue;
        kept.push_back(weak);
        if (!listed.contains(o.get())) loose.push_back(std::move(o));
    }
    madeOrder = std::move(kept);
    // Written as a sum because the sizes are unsigned: a subtraction would wrap around when fewer
    // are loose than the limit. With two above the limit, i takes 0 and 1, the two oldest.
    for (std::size_t i = 0; i + MaxLooseEvents < loose.size(); ++i) {
        // Both maps are searched, as an entry left in either would keep the object filed.
        for (auto* map : {&allSpecialEventsCache, &inviteOnlySpecialEventsCache})
            std::erase_if(*map, [&](const auto& entry) { return entry.second == loose[i]; });
    }
}

void SpecialEventsCache::CacheThemeFor(const NWSpecialEvent& specialEvent) {
    // Spawned, so the caller does not wait for the theme. Without a provider nothing is done.
    if (auto* provider = SpecialEventsDataProvider::Instance())
        Engine::Spawn(provider->CacheThemeFor(specialEvent));
}

// The key is taken by value because it has to survive the suspension, and the local pointer keeps
// the object alive even if it is dropped from the map meanwhile. When the first fetch fails, the
// caller gets an empty record and no exception.
Engine::Task<NWSpecialEvent> SpecialEventsCache::GetSpecialEvent(std::string cachedId, EventMap& cache,
                                                                 bool isInviteOnlyUpdate, bool forceUpdate) {
    EventObject object = GetOrAddLooseEvent(cachedId, cache, isInviteOnlyUpdate);
    NWSpecialEvent e = co_await object->Get(forceUpdate);
    CacheThemeFor(e);
    co_return e;
}

Engine::Task<NWSpecialEvent> SpecialEventsCache::GetSpecialEvent(std::string id, bool forceUpdate) {
    return GetSpecialEvent(std::move(id), allSpecialEventsCache, false, forceUpdate);
}

// Works for an id that no list has shown: a new object is filed, and its GetLeaderboard reads the
// event before the board.
Engine::Task<NWLeaderboard> SpecialEventsCache::GetSpecialEventLeaderboard(std::string id, bool force) {
    EventObject object = GetOrAddLooseEvent(id, allSpecialEventsCache, false);
    co_return co_await object->GetLeaderboard(force);
}

Engine::Task<NWLeaderboard> SpecialEventsCache::GetSpecialEventTopLeaderboard(std::string id) {
    EventObject object = GetOrAddLooseEvent(id, allSpecialEventsCache, false);
    co_return co_await object->GetTopLeaderboard();
}

Engine::Task<NWFeedItems> SpecialEventsCache::GetSpecialEventFeed(std::string id) {
    EventObject object = GetOrAddLooseEvent(id, allSpecialEventsCache, false);
    co_return co_await object->GetFeed();
}

// The first look-up of a code sends the request itself and passes a failure on to the caller.
// Later ones read the object filed under the code, which sends a request only when its value is
// stale. Either way a found event ends up filed under its id as well, unless the user changed
// during the wait.
Engine::Task<NWSpecialEvent> SpecialEventsCache::GetInviteOnlySpecialEvent(std::string inviteCode) {
    auto held = lists;
    NWSpecialEvent e;
    EventObject object;
    if (auto found = inviteOnlySpecialEventsCache.find(inviteCode);
        found == inviteOnlySpecialEventsCache.end()) {
        // Filed before the request is sent, so a second look-up of the same code finds this object
        // busy and waits for its result instead of asking again.
        object = GetOrAddLooseEvent(inviteCode, inviteOnlySpecialEventsCache, true);
        std::exception_ptr failure;
        try {
            // SetValueFrom is used and not Get, because Get would swallow the failure and return
            // an empty record.
            e = co_await object->SetValueFrom(NetworkApi()->ExecuteRequest(
                std::make_shared<Requests::GetInviteOnlySpecialEventRequest>(inviteCode),
                "GetInviteOnlySpecialEvent", __FILE__, __LINE__));
        } catch (...) {
            failure = std::current_exception();
        }
        // A code that named no event is not kept: the next look-up asks again.
        const auto drop = [&] {
            auto filed = inviteOnlySpecialEventsCache.find(inviteCode);
            // The map may have been cleared and the code looked up anew during the wait; the
            // comparison keeps that newer object in place.
            if (filed != inviteOnlySpecialEventsCache.end() && filed->second == object)
                inviteOnlySpecialEventsCache.erase(filed);
        };
        if (failure) {
            drop();
            std::rethrow_exception(failure);
        }
        // A reply without an id is not an exception: the caller receives it as it came and has to
        // check the id.
        if (!HasId(e)) {
            drop();
            co_return e;
        }
        // Awaited here, unlike the spawned calls elsewhere, so the theme step is over before the
        // event is returned.
        if (auto* provider = SpecialEventsDataProvider::Instance()) co_await provider->CacheThemeFor(e);
    } else {
        object = found->second;
        e = co_await object->Get(false);
        // Only a kept code has an event with an id, unless its first
        // look-up, which this one waited for, failed.
        if (!HasId(e)) throw std::runtime_error("No special event found for the access code");
    }
    // The code itself stays out of the log: it lets anyone join.
    Log().Info("Special event {0} found by its access code", *e.Id);
    if (held != lists) co_return e;  // another user meanwhile: keep nothing
    // If the id already has another object, that one takes the value and the code is pointed at
    // it, so both keys share one object that refreshes in its own way. Otherwise the code's object
    // is filed under the id too and goes on refreshing by the code.
    if (auto byId = allSpecialEventsCache.find(*e.Id); byId != allSpecialEventsCache.end()) {
        if (byId->second != object) {
            byId->second->ForceValue(e);
            inviteOnlySpecialEventsCache[inviteCode] = byId->second;
        }
    } else {
        allSpecialEventsCache[*e.Id] = object;
    }
    co_return e;
}

void SpecialEventsCache::AddSpecialEvent(const NWSpecialEvent& specialEvent) {
    if (!HasId(specialEvent)) return;
    const std::string& id = *specialEvent.Id;
    EventObject object;
    bool made = false;
    // An object that refreshes by access code is not reused: a new one takes its place under the
    // id and refreshes by that id.
    if (auto found = allSpecialEventsCache.find(id);
        found != allSpecialEventsCache.end() && !found->second->IsInviteOnlyUpdate()) {
        object = found->second;
    } else {
        if (found != allSpecialEventsCache.end()) {
            allSpecialEventsCache.erase(found);
            inviteOnlySpecialEventsCache.erase(id);
        }
        object = GetOrAddCachedEvent(id, allSpecialEventsCache, false);
        made = true;
    }
    object->ForceValue(specialEvent);
    CacheThemeFor(specialEvent);
    // Only a newly made object is sorted into a group here. It goes to the end of that group, and
    // the next list answer restores the server's order.
    if (made) {
        auto time = ServiceLocator::Get<ITimeService>();
        const Engine::DateTime now = time ? time->UTCNow() : Engine::DateTime::UtcNow();
        // For AdhocQF the closing time counts as the opening. With start 10:00, close 12:00 and
        // end 14:00, such an event added at 11:00 goes to Next, while one of another type goes to
        // Current.
        const Engine::DateTime opens =
            specialEvent.Type == SpecialEventType::AdhocQF ? specialEvent.Close : specialEvent.Start;
        // Both comparisons are strict, so an event exactly at its end or its opening is current.
        // The end is tested first and wins if the dates overlap.
        if (now > specialEvent.End) {
            allLastOrderedCachedObjectReference.push_back(object);
        } else if (now < opens) {
            allNextOrderedCachedObjectReference.push_back(object);
        } else {
            allCurrentOrderedCachedObjectReference.push_back(object);
        }
    }
    // Raised after filing, so a listener that reads the cache finds the event. It is raised for a
    // mere update as well, and the groups callback is not called.
    if (auto bus = ServiceLocator::Get<IEventDispatchService>())
        bus->Dispatch(Events::SpecialEventsCacheUpdated{});
}

void SpecialEventsCache::RemoveSpecialEvent(const NWSpecialEvent& specialEvent) {
    if (!HasId(specialEvent)) return;
    const std::string& id = *specialEvent.Id;
    if (auto found = allSpecialEventsCache.find(id); found != allSpecialEventsCache.end()) {
        const EventObject object = found->second;
        // The lists hold pointers, so the object has to be looked up by id and taken out of them
        // before its map entry is erased.
        for (auto* list : {&allLastOrderedCachedObjectReference, &allCurrentOrderedCachedObjectReference,
                           &allNextOrderedCachedObjectReference}) {
            list->erase(std::remove(list->begin(), list->end(), object), list->end());
        }
    }
    allSpecialEventsCache.erase(id);
    inviteOnlySpecialEventsCache.erase(id);
    // Raised even when nothing was filed under the id.
    if (auto bus = ServiceLocator::Get<IEventDispatchService>())
        bus->Dispatch(Events::SpecialEventsCacheUpdated{});
}

}  // namespace Quorvel::Common::Services
