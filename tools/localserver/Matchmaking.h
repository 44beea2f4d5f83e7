#pragma once
// Matchmaking: the play sessions of POST /games/request_match for the live,
// tower and arcade kinds, and the money each moves.
//
// A request files a session against the bot that walks through a schedule of
// statuses, one step per user record the player reads (GET /users), the
// match request's own reply counting as the first record:
//
//   waiting_opponent (2 records)  ->  confirmed (2)  ->  playing
//
// (Settings::schedule; --matchmaking STATUS[:RECORDS],... sets it.) The
// session carries the requester's device id (the X-QV-Device-Id header, or
// null), the requested and matched level, the level's stake from the tower
// data as matchedLevelValue (level L is the flattened tower's entry L - 1;
// level 0 stakes nothing) and the game: the request's gameType, or else a
// seeded choice among the player's unlocked games. Its match is made at the
// request and played on the game routes (GameService).
//
// Money (Stakes): the stake leaves the account when the session first shows
// confirmed or playing; when its match ends a win pays twice the stake, a tie
// or a match nobody won gives it back, a loss nothing; the session then
// shows completed. A request with botsOnly is matched at once (playing).
// Cancelling (POST /games/cancel_request_level) drops a session that is still
// waiting, giving back what it holds; once it is matched the cancel is
// refused with AlreadyMatched (73).
//
// GET /users/stats lists the recent games: three seeded template matches
// ("replay-1" .. "replay-3", watchable through GET /games/{id}/watch), then
// each match of a session here as it ends.
//
// Thread-safe: one lock, taken before the stakes' and the world's.

#include <boost/json.hpp>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/localserver/GameService.h"
#include "tools/localserver/Stakes.h"

namespace Quorvel::LocalServer {

class WorldState;

class Matchmaking {
public:
    struct Step {
        std::string status;
        int records = 1;
    };
    struct Settings {
        std::vector<Step> schedule{{"waiting_opponent", 2}, {"confirmed", 2}, {"playing", 1}};
        // Set: every session's deviceId, whatever the request's header says
        // (nothing inside: null).
        std::optional<std::optional<std::string>> deviceId;
        std::uint32_t seed = 7;
        // Set: a cancelled search is kept, refunded, showing this status
        // ("completed", "rejected", "received") instead of being dropped.
        std::string cancelLeaves;
        // POST /games/cancel_match of a session here answers AlreadyMatched
        // (73) while the session has not ended, and the session goes on.
        bool cancelAlreadyMatched = false;
    };

    // "STATUS[:RECORDS],..." as a schedule; nothing (and `error` set) when a
    // status is not a play status or a count is not 1 to 1000.
    static std::optional<std::vector<Step>> ParseSchedule(const std::string& text, std::string& error);

    Matchmaking(WorldState& world, GameService& games);
    void Configure(Settings settings);

    using Reply = GameService::Reply;
    // The match request; `deviceId` is the requester's (none: null).
    Reply RequestMatch(const boost::json::object& body, const std::optional<std::string>& deviceId);
    // One user record is about to be read: the waiting session moves on.
    void OnUserRead();
    Reply Cancel();
    // POST /games/cancel_match of session `id`: nothing when the session is
    // not one of these; else as Cancel, of that session.
    std::optional<Reply> CancelMatch(const std::string& id);
    void OnMatchOver(const MatchEnd& end);
    boost::json::object Stats() const;
    // The public record of the bot, as the user search shows it.
    static boost::json::object BotRecord();

    Stakes& Money() { return stakes; }
    // A tower session at `level` that shows `status` from the start on and
    // stays so (MatchmakingTower.cpp).
    void SeedPending(const std::string& status, int level);
    void SetCancelLeaves(std::string status);

private:
    struct Session {
        std::string id;
        std::string type;
        std::string matchId;
        std::string gameType;
        int level = 0;
        std::int64_t stake = 0;
        std::size_t step = 0;
        int recordsLeft = 0;
        std::string status;
        bool matched = false;
        std::optional<std::string> deviceId;
        std::vector<Step> schedule;
    };
    std::optional<std::int64_t> StakeOf(int level) const;
    // Shows step `step` of the schedule and takes the stake on a match.
    void Enter(Session& s, std::size_t step);
    boost::json::object Record(const Session& s) const;

    WorldState& world;
    GameService& games;
    Stakes stakes;
    mutable std::mutex mutex;
    Settings settings;
    std::map<std::string, Session> sessions;
    // The latest session: reads move it on, a cancel asks about it.
    std::string current;
    int requests = 0;
    boost::json::array recentGames;
};

}  // namespace Quorvel::LocalServer
