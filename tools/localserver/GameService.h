#pragma once
// GameService: the scripted matches against the bot, of every game in
// games/ (GameRules.h: what a game's rules decide; MakeGameRules picks them
// by the request's "gameType", the template game's when it names none).
//
//   POST /games/request_match   starts a match against the bot (live or
//                               challenge) and files its play session
//   GET  /games/{id}            the match as the player sees it
//   POST /games/{id}/event      finishedLoading, beginRoundTimer, ackResult
//   POST /games/{id}/answer     the player's answer to the current round
//   GET  /games/{id}/watch      a finished match, round by round
//   POST /games/acknowledge_match
//
// The bot answers a round on the player's first record read after the
// player's answer (live) or the second (challenge), so a client polls at
// least once. A match is over when a side reaches the game's winning score
// or its rules say so. The record's timestamp moves only when the match
// changes. Settings::botSkipsRounds lets the bot leave rounds unanswered.
//
// Round timers: "beginRoundTimer" starts the round's clock (this process's
// steady clock). The record counts the main timer down, then the alert
// timer, and sends their sum as PossibleTimer. When both have run out the
// round expires at the next request about the match: the bot makes its move
// in time unless told to skip the round, and a side that has not answered
// did not submit, which ends the match ("PlayerDidNotSubmit": the bot wins;
// "OpponentDidNotSubmit": the player wins; "NoPlayerSubmission": nobody).
// "replay-1" is a finished match seeded at start-up for replays.
//
// Handlers run on several threads; every member takes the one lock.

#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "tools/localserver/GameBot.h"
#include "tools/localserver/MatchOutcome.h"
#include "tools/localserver/games/GameRules.h"

namespace Quorvel::LocalServer {

class WorldState;

class GameService {
public:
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
        // The seed of the first match's rules (each later match adds to it).
        std::uint32_t seed = GameBot::DEFAULT_SEED;
        // Rounds the bot never answers (every match).
        std::set<int> botSkipsRounds;
        // The games' own settings (--game-option NAME=VALUE).
        std::map<std::string, std::string> gameOptions;
        // Set: a tower match ends after its first round with this end status
        // ("PlayerWonOnScore", "OpponentDidNotSubmit", "PlayerCanceled", ...).
        std::string towerEndStatus;
    };
    void Configure(const Settings& settings);
    void SetTowerEndStatus(std::string status) {
        std::lock_guard lock(mutex);
        settings.towerEndStatus = std::move(status);
    }

    struct Reply {
        int status = 200;
        int errCode = 0;
        std::string message;
        boost::json::value data;
    };
    Reply RequestMatch(const boost::json::object& body);
    // A new match of `gameType` (the template game's when it is not known)
    // for a play session of `type`, whose record shows `level` and `stake`
    // as its level and levelValue. Matchmaking files its session.
    struct Created {
        std::string id;
        std::string sessionId;
        std::string gameType;
    };
    Created CreateMatch(const std::string& type, const std::string& gameType, int level, std::int64_t stake);
    // A finished template match under `id`, the player playing its highest
    // button each round (a replay for the recent games).
    MatchEnd SeedFinishedMatch(const std::string& id, std::uint32_t seed, int level);
    // Called once for each match as it ends, outside the service's lock.
    void SetOnMatchOver(std::function<void(const MatchEnd&)> handler);
    // A second such handler (the tournaments'), called after the first.
    void AlsoOnMatchOver(std::function<void(const MatchEnd&)> handler);
    // Match `id` ends after its first round with that end status, as a
    // tower match does with towerEndStatus.
    void EndAfterFirstRound(const std::string& id, std::string status);
    // The level and stake match `id`'s record shows (a tournament round: 0, 0).
    void SetLevelAndStake(const std::string& id, int level, std::int64_t stake);
    Reply GetGame(const std::string& id);
    Reply PostEvent(const std::string& id, const boost::json::object& body);
    Reply PostAnswer(const std::string& id, const boost::json::object& body);
    Reply Watch(const std::string& id);
    // A match request's "type" (a name or its number) as a name; "" when unknown.
    static std::string PlaySessionTypeName(const boost::json::value* type);
    Reply Acknowledge(const boost::json::object& body);

    // For the challenges (ChallengeService): a new match of that play
    // session type and game (the template game's when empty or unknown), as
    // {match id, session id (`sessionId` when given), game type}; a challenge match's changes as they
    // happen (under this service's lock); whether the bot may move in a
    // challenge match yet; a game option's value ("" when unset).
    struct MatchView {
        std::string id, sessionId;
        int round = 1, playerScore = 0, botScore = 0;
        bool over = false, acknowledged = false, playerToMove = false, tie = false, playerWon = false;
        // Over with neither side's move: nobody won.
        bool voided = false;
    };
    std::vector<std::string> CreateChallengeMatch(const std::string& type, const std::string& gameType,
                                         const std::string& sessionId = "");
    void SetChallengeHooks(std::function<void(const MatchView&)> changed,
                           std::function<bool(const std::string& sessionId)> botMayPlay);
    std::string GameOption(const std::string& name) const;
    // The developer's bot switch of match `id`: while it is on the record
    // says "botPlayDisabled" and the bot answers no round. False when there
    // is no such match.
    bool SetBotPlayDisabled(const std::string& id, bool disabled);
    // The bot makes the move it waits to make in match `id`, without a read.
    void BotMoves(const std::string& id);
    // Match `id` as it stands (nothing for an unknown match), without a read.
    std::optional<MatchView> View(const std::string& id) const;

private:
    struct Side {
        std::vector<int> picks;   // one per answered round (round r at r - 1)
        std::vector<int> scores;  // the side's score after each decided round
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
        // The match ended with an answer missing: "PlayerDidNotSubmit",
        // "OpponentDidNotSubmit" or "NoPlayerSubmission"; empty otherwise.
        std::string missingAnswer;
        int botReadsLeft = -1;        // reads until the bot answers; -1: not waiting
        std::int64_t stamp = 0;
        Side player;
        Side bot;
        std::unique_ptr<GameRules> rules;
        // The level and stake shown in the record; the rules' own value
        // when no stake was set.
        int level = 1;
        std::optional<std::int64_t> stake;
        bool botPlayDisabled = false;
        // Set: the match ends after its first round with this end status.
        std::string endStatus;
    };

    Match& NewMatch(const std::string& id, const std::string& type, const std::string& gameType);
    void Answer(Match& m, Seat seat, int value);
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
    // Marks the match over and queues its end for the handler.
    void EndMatch(Match& m);
    MatchEnd EndOf(const Match& m) const;
    // Runs `body` under the lock, then reports the matches it ended.
    template <typename F>
    Reply Locked(F&& body);

    WorldState& world;
    mutable std::mutex mutex;
    std::map<std::string, Match> matches;
    int nextMatch = 1;
    // Challenge matches count apart, so the other matches keep their ids and seeds.
    int nextChallengeMatch = 1;
    std::int64_t clock = 0;
    std::string playerName;
    Settings settings;
    std::vector<MatchEnd> ended;
    std::function<void(const MatchEnd&)> onMatchOver;
    std::function<void(const MatchEnd&)> alsoOnMatchOver;
    std::function<void(const MatchView&)> challengeChanged;
    std::function<bool(const std::string&)> botMayPlay;
};

}  // namespace Quorvel::LocalServer
