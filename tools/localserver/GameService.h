#pragma once
// GameService: the scripted matches of the template game.
//
//   POST /games/request_match   starts a match against the bot (live or
//                               challenge) and files its play session
//   GET  /games/{id}            the match as the player sees it
//   POST /games/{id}/event      finishedLoading, beginRoundTimer, ackResult
//   POST /games/{id}/answer     the player's button for the current round
//   GET  /games/{id}/watch      a finished match, round by round
//   POST /games/acknowledge_match
//
// The bot answers a round on the player's first record read after the
// player's answer (live) or the second (challenge), so a client polls at
// least once. A match is over when a side reaches WINNING_SCORE or the
// buttons run out. The record's timestamp moves only when the match changes.
//
// Round timers: "beginRoundTimer" starts the round's clock (this process's
// steady clock). The record counts the main timer down, then the alert
// timer, and sends their sum as PossibleTimer. When both have run out the
// round expires at the next request about the match: the bot always makes
// its move in time, and a player who has not answered did not submit, which
// ends the match ("PlayerDidNotSubmit", the bot wins).
// "replay-1" is a finished match seeded at start-up for replays.
//
// Handlers run on several threads; every member takes the one lock.

#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/localserver/GameBot.h"

namespace Quorvel::LocalServer {

class WorldState;

class GameService {
public:
    static constexpr int WINNING_SCORE = 3;
    static constexpr const char* BOT_NAME = "Botley";
    static constexpr const char* SEEDED_REPLAY_ID = "replay-1";

    explicit GameService(WorldState& world);

    // What the records of every match look like.
    enum class Malformed { None, NoData, NullPlayer };
    struct Settings {
        int mainTimerMs = 10000;
        int alertTimerMs = 5000;
        // Serve every game record without "data", or with a null player.
        Malformed malformed = Malformed::None;
    };
    void Configure(const Settings& settings);

    struct Reply {
        int status = 200;
        int errCode = 0;
        std::string message;
        boost::json::value data;
    };
    Reply RequestMatch(const boost::json::object& body);
    Reply GetGame(const std::string& id);
    Reply PostEvent(const std::string& id, const boost::json::object& body);
    Reply PostAnswer(const std::string& id, const boost::json::object& body);
    Reply Watch(const std::string& id);
    Reply Acknowledge(const boost::json::object& body);

private:
    struct Side {
        std::vector<int> left;
        std::vector<int> picks;  // one per resolved round, then the pending one
        int score = 0;
        bool loaded = false;
        std::int64_t stamp = 0;
    };
    struct Match {
        std::string id;
        std::string sessionId;
        std::string playSessionType;
        int round = 1;
        bool timersStarted = false;
        std::chrono::steady_clock::time_point roundStarted{};
        bool over = false;
        bool acknowledged = false;
        bool playerTimedOut = false;  // the match ended with the player's answer missing
        int botReadsLeft = -1;        // reads until the bot answers; -1: not waiting
        std::int64_t stamp = 0;
        Side player;
        Side bot;
    };

    Match& NewMatch(const std::string& id, const std::string& type);
    void Touch(Match& m);
    void BotAnswers(Match& m);
    void Resolve(Match& m);
    // Ends the round when its timers have run out (see above).
    void ExpireRound(Match& m);
    int MainTimerLength(const Match& m) const;
    int ElapsedMs(const Match& m) const;
    int MainTimer(const Match& m) const;
    int AlertTimer(const Match& m) const;
    // The record as the client reads it (with the configured malformation).
    boost::json::object ServedRecord(const Match& m) const;
    boost::json::object Record(const Match& m) const;
    boost::json::object WatchRecord(const Match& m) const;
    std::string Stamp(std::int64_t seq) const;
    static Reply NotFound(const std::string& id);

    WorldState& world;
    mutable std::mutex mutex;
    GameBot bot;
    std::map<std::string, Match> matches;
    int nextMatch = 1;
    std::int64_t clock = 0;
    std::string playerName;
    Settings settings;
};

}  // namespace Quorvel::LocalServer
