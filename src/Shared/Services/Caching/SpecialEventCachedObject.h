#pragma once
// SpecialEventCachedObject: one special event kept for 40 s, refreshed by its
// id or, for an event reached by access code, by that code; with it hang the
// event's leaderboard (60 s), its activity feed (60 s) and a finished event's
// winner (its top-1 leaderboard, 40 days). Every new event value makes the
// next leaderboard and feed read go to the server.
//
// The leaderboard, feed and winner are asked for by the id of the event value
// held. While none is held (the event's fetch failed), they are answered from
// memory without a request, and the event counts as not past. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Services/CachedObject.h"

namespace Quorvel::Common::Services {

class SpecialEventCachedObject : public Utils::CachedObject<Networking::NWSpecialEvent> {
public:
    static constexpr Engine::TimeSpan EVENT_TTL =
        Engine::TimeSpan::FromTicks(40 * Engine::TimeSpan::TicksPerSecond);
    static constexpr Engine::TimeSpan LEADERBOARD_TTL =
        Engine::TimeSpan::FromTicks(60 * Engine::TimeSpan::TicksPerSecond);
    static constexpr Engine::TimeSpan FEED_TTL =
        Engine::TimeSpan::FromTicks(60 * Engine::TimeSpan::TicksPerSecond);
    static constexpr Engine::TimeSpan TOP_LEADERBOARD_TTL =
        Engine::TimeSpan::FromTicks(40 * Engine::TimeSpan::TicksPerDay);

    SpecialEventCachedObject(std::string id, bool isInviteOnlyUpdate, std::optional<Engine::TimeSpan> ttl,
                             OnDataModified onDataModified = {});

    bool IsInviteOnlyUpdate() const { return isInviteOnlyUpdate; }
    void OnValueSet() override;

    // Reads the event once when no value has been stored yet.
    Engine::Task<void> EnsureValueSet();
    Engine::Task<Networking::NWLeaderboard> GetLeaderboard(bool force);
    Engine::Task<Networking::NWFeedItems> GetFeed();
    // A finished event's first place and the player's own score; an all-zero
    // record, without a request, for an event that is not over.
    Engine::Task<Networking::NWLeaderboard> GetTopLeaderboard();

    Utils::CachedObject<Networking::NWLeaderboard> leaderboardCache;
    Utils::CachedObject<Networking::NWLeaderboard> topLeaderboardCache;
    Utils::CachedObject<Networking::NWFeedItems> feedCache;

private:
    // The id of the event value held; none while no value with an id is held.
    std::optional<std::string> EventId() const;
    bool IsPast() const;

    bool isInviteOnlyUpdate;
    bool shouldUpdateLeaderboard = true;
    bool shouldUpdateFeed = true;
    bool hasValue = false;
};

}  // namespace Quorvel::Common::Services
