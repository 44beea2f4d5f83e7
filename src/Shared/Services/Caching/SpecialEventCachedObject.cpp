/*
 * Keeps one special event fresh and derives from it when its leaderboard, feed and winner are
 * fetched. The event is requested by the key it was built with, the other three by the id inside
 * the event value held, so a read of them makes sure first that a value was stored. Each stored
 * event value raises two flags that force the next leaderboard and feed read. Once the event is
 * past, the lifetimes of the attached caches are lengthened.
 */
#include "src/Shared/Services/Caching/SpecialEventCachedObject.h"

#include <stdexcept>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetActivityFeedRequest.h"
#include "src/Shared/Networking/Requests/GetInviteOnlySpecialEventRequest.h"
#include "src/Shared/Networking/Requests/GetLeaderboardRequest.h"
#include "src/Shared/Networking/Requests/GetSpecialEventRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"

namespace Quorvel::Common::Services {

using namespace Networking;
using namespace Networking::Requests;

namespace {

std::shared_ptr<INetworkApi> NetworkApi() {
    auto api = ServiceLocator::Get<INetworkApi>();
    // Send is not a coroutine, so this is thrown while the refresh is being started, inside the
    // try of CachedRead's Read, and counts as a failed fetch.
    if (!api) throw std::logic_error("SpecialEventCachedObject: no request pipeline is bound");
    return api;
}

// Each refresh takes what it needs from the object before its first
// suspension: the object may be dropped while the request runs.
template <typename TRequest, typename... Args>
auto Send(const char* member, Args... args) {
    return NetworkApi()->ExecuteRequest(std::make_shared<TRequest>(std::move(args)...), member, __FILE__,
                                        __LINE__);
}

}  // namespace

// The attached caches capture this object, so it has to stay at its address; it is made once and
// shared by pointer. They carry the same key, but their requests use EventId(), because for an
// event reached by access code the key is the code and not the event's id.
SpecialEventCachedObject::SpecialEventCachedObject(std::string id, bool isInviteOnlyUpdate,
                                                   std::optional<Engine::TimeSpan> ttl,
                                                   OnDataModified onDataModified)
    : CachedObject(id, ttl, std::move(onDataModified)),
      leaderboardCache(
          id,
          [this](bool, Utils::ICachedObject<NWLeaderboard>&) {
              return Send<GetLeaderboardRequest>("UpdateLeaderboard", LeaderboardType::adHocScore, EventId(),
                                                 0, std::optional<std::int32_t>());
          },
          LEADERBOARD_TTL),
      topLeaderboardCache(
          id,
          [this](bool, Utils::ICachedObject<NWLeaderboard>&) {
              return Send<GetLeaderboardRequest>("UpdateTopLeaderboard", LeaderboardType::adHocScore,
                                                 EventId(), 0, std::optional<std::int32_t>(1));
          },
          TOP_LEADERBOARD_TTL),
      feedCache(
          id,
          [this](bool, Utils::ICachedObject<NWFeedItems>&) {
              return Send<GetActivityFeedRequest>("UpdateFeed", FeedType::adhoc, EventId(), 0);
          },
          FEED_TTL),
      isInviteOnlyUpdate(isInviteOnlyUpdate) {
    if (isInviteOnlyUpdate) {
        // Captures nothing and takes the key from the object passed in, which for this kind is the
        // access code.
        UpdateFunction = [](bool, Utils::ICachedObject<NWSpecialEvent>& self) {
            return Send<GetInviteOnlySpecialEventRequest>("UpdateInviteOnlySpecialEvent",
                                                          std::optional<std::string>(self.Id()));
        };
    } else {
        UpdateFunction = [](bool, Utils::ICachedObject<NWSpecialEvent>& self) {
            return Send<GetSpecialEventRequest>("UpdateSpecialEvent", std::optional<std::string>(self.Id()));
        };
    }
}

// Runs after every store, a refresh as well as a ForceValue, and even when the new value equals
// the old one.
void SpecialEventCachedObject::OnValueSet() {
    shouldUpdateLeaderboard = true;
    shouldUpdateFeed = true;
    hasValue = true;
}

std::optional<std::string> SpecialEventCachedObject::EventId() const {
    const auto& id = Value().Id;
    if (!id || id->empty()) return std::nullopt;
    return id;
}

bool SpecialEventCachedObject::IsPast() const {
    auto time = ServiceLocator::Get<ITimeService>();
    const Engine::DateTime now = time ? time->UTCNow() : Engine::DateTime::UtcNow();
    // The id is checked first, so the dates of an empty record are not judged.
    return EventId() && SpecialEventsService::IsPastEvent(Value(), now);
}

Engine::Task<void> SpecialEventCachedObject::EnsureValueSet() {
    // Get keeps failures to itself, so hasValue can still be false afterwards. The next call then
    // tries again, but sends nothing while the hold-back of 3 to 5 s runs.
    if (!hasValue) co_await Get(false);
}

Engine::Task<NWLeaderboard> SpecialEventCachedObject::GetLeaderboard(bool force) {
    co_await EnsureValueSet();
    // Without the event's id the request would ask for no event's board.
    if (!EventId()) co_return leaderboardCache.Value();
    NWLeaderboard board = co_await leaderboardCache.Get(force || shouldUpdateLeaderboard);
    // This changes only the lifetime of the next stored board. One stored at 12:00:00 still
    // expires at 12:01:00; the one fetched after that is good for 10 days, unless a new event
    // value forces a read.
    if (IsPast()) leaderboardCache.PauseUpdates();
    // From here on unforced reads follow the cache's own expiry again.
    shouldUpdateLeaderboard = false;
    co_return board;
}

Engine::Task<NWFeedItems> SpecialEventCachedObject::GetFeed() {
    co_await EnsureValueSet();
    if (!EventId()) co_return feedCache.Value();
    NWFeedItems feed = co_await feedCache.Get(shouldUpdateFeed);
    if (IsPast()) feedCache.PauseUpdates();
    shouldUpdateFeed = false;
    co_return feed;
}

Engine::Task<NWLeaderboard> SpecialEventCachedObject::GetTopLeaderboard() {
    co_await EnsureValueSet();
    // An event without an id counts as not past, so it ends here too and no request goes out.
    if (!IsPast()) co_return NWLeaderboard{};
    NWLeaderboard top = co_await topLeaderboardCache.Get(false);
    topLeaderboardCache.PauseUpdates();
    co_return top;
}

}  // namespace Quorvel::Common::Services
