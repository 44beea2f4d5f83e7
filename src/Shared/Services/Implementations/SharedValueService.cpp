/*
 * Builds the keys of the shared server values and, when the service is constructed, registers a
 * fetch function for each leaderboard, the winnings feed and the active-user count. Registering
 * sends no request: the function is stored in a CachedValue and runs when a read through Get needs
 * fresh data. Leaderboard replies first pass through ReadBoard, which turns an unusable one into
 * an exception. Separately from the cache, two methods pass changed event data on as dispatched
 * events.
 */
#include "src/Shared/Services/Implementations/SharedValueService.h"

#include <stdexcept>

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Records/FeedType.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Requests/GetActiveUsersRequest.h"
#include "src/Shared/Networking/Requests/GetActivityFeedRequest.h"
#include "src/Shared/Networking/Requests/GetLeaderboardRequestRetryable.h"
#include "src/Shared/Services/Events.h"

namespace Quorvel::Common::Services {

using Networking::FeedType;
using Networking::LeaderboardType;

namespace {

// The leaderboards kept here, in the order they are registered (the feed sits
// between total loyalty points and most cashed out).
constexpr LeaderboardType FIRST_BOARDS[] = {
    LeaderboardType::highestBalance,   LeaderboardType::currentBalance,   LeaderboardType::surgeScore,
    LeaderboardType::mostDonated,      LeaderboardType::winningsToday,    LeaderboardType::winningsYesterday,
    LeaderboardType::winningsThisWeek, LeaderboardType::winningsLastWeek, LeaderboardType::totalLoyaltyPoints,
};

// Returns a reference into a static map that does not change after it is built, so callers may
// keep the reference. A type that is neither in FIRST_BOARDS nor mostCashedOut makes at() throw
// std::out_of_range, so a new leaderboard has to be added here as well as registered.
const std::string& Key(LeaderboardType type) {
    // Made once per type on first use.
    static const std::map<LeaderboardType, std::string> keys = [] {
        std::map<LeaderboardType, std::string> made;
        for (auto t : FIRST_BOARDS) made.emplace(t, SharedValueKeys::LeaderboardKey(t));
        made.emplace(LeaderboardType::mostCashedOut,
                     SharedValueKeys::LeaderboardKey(LeaderboardType::mostCashedOut));
        return made;
    }();
    return keys.at(type);
}

}  // namespace

// Builds the text for whatever type it is given, including types with no shared value; having a
// key from here does not mean that Get will find something under it.
std::string SharedValueKeys::LeaderboardKey(LeaderboardType type) {
    return "Leaderboard_" + Networking::EnumToString(type);
}

const std::string& SharedValueKeys::LEADERBOARD_HIGHEST_BALANCE() {
    return Key(LeaderboardType::highestBalance);
}
const std::string& SharedValueKeys::LEADERBOARD_CURRENT_BALANCE() {
    return Key(LeaderboardType::currentBalance);
}
const std::string& SharedValueKeys::LEADERBOARD_SURGE() {
    return Key(LeaderboardType::surgeScore);
}
const std::string& SharedValueKeys::LEADERBOARD_MOST_DONATED() {
    return Key(LeaderboardType::mostDonated);
}
const std::string& SharedValueKeys::LEADERBOARD_WINNINGS_TODAY() {
    return Key(LeaderboardType::winningsToday);
}
const std::string& SharedValueKeys::LEADERBOARD_WINNINGS_YESTERDAY() {
    return Key(LeaderboardType::winningsYesterday);
}
const std::string& SharedValueKeys::LEADERBOARD_WINNINGS_THISWEEK() {
    return Key(LeaderboardType::winningsThisWeek);
}
const std::string& SharedValueKeys::LEADERBOARD_WINNINGS_LASTWEEK() {
    return Key(LeaderboardType::winningsLastWeek);
}
const std::string& SharedValueKeys::LEADERBOARD_TOTAL_LOYALTY_POINTS() {
    return Key(LeaderboardType::totalLoyaltyPoints);
}
const std::string& SharedValueKeys::LEADERBOARD_MOST_CASHED_OUT() {
    return Key(LeaderboardType::mostCashedOut);
}
const std::string& SharedValueKeys::FEED_WINNINGS() {
    static const std::string key = "Feed_" + Networking::EnumToString(FeedType::winnings);
    return key;
}
const std::string& SharedValueKeys::ACTIVE_USERS() {
    static const std::string key = "ActiveUsers";
    return key;
}
// InsertCachedValues puts nothing under this key or the next one, so Get fails for them until a
// value has been registered with Insert.
const std::string& SharedValueKeys::SPECIAL_EVENTS() {
    static const std::string key = "SpecialEvents";
    return key;
}
const std::string& SharedValueKeys::HOME_SPECIAL_EVENTS() {
    static const std::string key = "HomeSpecialEvents";
    return key;
}

std::optional<std::string> SharedValueKeys::KeyFromLeaderboardType(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::unknown:
        case LeaderboardType::adHocScore:
        case LeaderboardType::adhocFeed:
            return std::nullopt;
        // The activity type leads to the feed, whose value is an NWFeedItems. Reading this key as
        // NWLeaderboard fails in Get with std::bad_cast.
        case LeaderboardType::activity:
            return FEED_WINNINGS();
        // Types not named above are expected to have a key; one that Key does not know throws here
        // instead of giving nullopt.
        default:
            return Key(type);
    }
}

SharedValueService::SharedValueService(std::shared_ptr<ITimeService> timeService,
                                       std::shared_ptr<Networking::INetworkApi> networkApi,
                                       std::shared_ptr<IEventDispatchService> eventDispatchService)
    : timeService(std::move(timeService)),
      networkApi(std::move(networkApi)),
      eventDispatchService(std::move(eventDispatchService)) {
    // Runs after the members are set, because the registrations copy networkApi and timeService
    // into what they store.
    InsertCachedValues();
}

namespace {

// One board read; a reply with none of a board's fields, or with a row that
// names no player, fails the read (so the cache keeps nothing of it).
Engine::Task<Networking::NWLeaderboard> ReadBoard(std::shared_ptr<Networking::INetworkApi> api,
                                                  LeaderboardType type, int limit) {
    using Networking::Requests::GetLeaderboardRequestRetryable;
    // The coroutine holds its own shared pointer to the API, which keeps it alive until the reply
    // arrives.
    auto board =
        co_await api->ExecuteRequest(std::make_shared<GetLeaderboardRequestRetryable>(type, 0, limit),
                                     "SharedValueService.Leaderboard", __FILE__, __LINE__);
    // An empty list alone is not a failure: with no rows but a UserRank of 7 the board is
    // accepted. A null list is refused even when the user's rank or score is present.
    const bool none = board.Top.IsNull() || (!board.Top.Any() && board.UserRank == Networking::NWNulls::INT &&
                                             board.UserScore == Networking::NWNulls::INT);
    bool unnamed = false;
    // One row without a name rejects the whole board, so 39 good rows out of 40 are not kept
    // either. The null check comes first because a null list must not be walked.
    if (!board.Top.IsNull())
        for (const auto& row : board.Top) unnamed = unnamed || !row.Username;
    if (none || unnamed) throw std::runtime_error(SharedValueService::UNREADABLE_BOARD);
    co_return board;
}

}  // namespace

void SharedValueService::InsertLeaderboard(LeaderboardType type, std::optional<Engine::TimeSpan> ttl) {
    // The stored function captures the API pointer and the type, not the service, so a read under
    // way does not depend on this object. The flag it receives is ignored: a forced read sends the
    // same request as an ordinary one.
    auto api = networkApi;
    Insert<Networking::NWLeaderboard>([api, type](bool) { return ReadBoard(api, type, LEADERBOARD_LIMIT); },
                                      Key(type), ttl);
}

void SharedValueService::InsertCachedValues() {
    using namespace Networking::Requests;
    for (auto type : FIRST_BOARDS) {
        // The surge board passes no lifetime, so how long it stays fresh is settled in
        // CachedValue, not by a constant of this class.
        InsertLeaderboard(
            type, type == LeaderboardType::surgeScore ? std::nullopt : std::optional(LEADERBOARD_LIFETIME));
    }
    auto api = networkApi;
    // The feed has no counterpart to ReadBoard's checks: a reply is kept as it comes, and only a
    // request that throws counts as failed.
    Insert<Networking::NWFeedItems>(
        [api](bool) {
            return api->ExecuteRequest(
                std::make_shared<GetActivityFeedRequest>(FeedType::winnings, std::nullopt, 0),
                "SharedValueService.Feed", __FILE__, __LINE__);
        },
        SharedValueKeys::FEED_WINNINGS(), LEADERBOARD_LIFETIME);
    // This board is outside FIRST_BOARDS, so both its key and its registration are written out by
    // hand; changing one without the other breaks its lookup.
    InsertLeaderboard(LeaderboardType::mostCashedOut, LEADERBOARD_LIFETIME);
    Insert<Networking::ActiveUsersCount>(
        [api](bool) {
            return api->ExecuteRequest(std::make_shared<GetActiveUsersRequest>(),
                                       "SharedValueService.ActiveUsers", __FILE__, __LINE__);
        },
        SharedValueKeys::ACTIVE_USERS(), ACTIVE_USERS_LIFETIME);
}

// Sends the new data to listeners inside the event itself, so they need not read it back from the
// service. The cached values are neither read nor changed here.
void SharedValueService::EventsDataModified(const Networking::NWSpecialEventsData& eventsData) {
    Events::SpecialEventsDataUpdated e;
    e.EventsData = eventsData;
    eventDispatchService->Dispatch(e);
}

void SharedValueService::HomeEventsDataModified(const Networking::NWHomeSpecialEventsData& eventsData) {
    Events::HomeSpecialEventsDataUpdated e;
    e.EventsData = eventsData;
    eventDispatchService->Dispatch(e);
}

}  // namespace Quorvel::Common::Services
