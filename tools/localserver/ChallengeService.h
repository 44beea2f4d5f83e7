#pragma once
// ChallengeService: the player's asynchronous challenges against the seeded
// opponents (all bots of this server), beside the game service's matches.
//
//   POST /games/request_match    with type "challenge" and a "username": a
//                                challenge to that opponent at "level" (0:
//                                no stake; level L stakes entry L - 1 of the
//                                tower's levels), taken from the account at
//                                once; its match starts at once, the player
//                                moving first
//   POST /games/accept_match     a received challenge: its stake is taken and
//                                its match starts
//   POST /games/decline_match    a received challenge is dropped
//   POST /games/cancel_match     a sent challenge not yet answered: its stake
//                                comes back and it is dropped
//   POST /games/acknowledge_match  a declined or finished challenge is dropped
//   GET  /users/find_challengees the seeded opponents (offset, limit)
//   GET  /users/find_stats       the record against one opponent: a "total"
//                                record and the last 10 games, newest first
//   GET  /users/find             also finds the seeded opponents and the
//                                player, by exact name ignoring case
//
// Statuses of a challenge's play session: "received" (theirs, waiting for
// the player's answer), "playing" (sent ones too, from the start), "rejected"
// (the opponent declined: the stake is back), "completed" (the winner has
// twice the stake, a tie or a match nobody moved in gives each side its stake
// back). A challenge never shows matchmaking's "confirmed": a sent one is
// matched and its stake taken when it is sent, and the player moves first in
// it at once; the client lists a challenge only while it is "received",
// "playing" (round 1 without the player's move: waiting for the answer),
// "rejected" or "completed". The stakes are held in Stakes, taken only when
// the account covers them.
//
// An opponent answers a sent challenge after the game option
// challenge-answer-ms (default 2000 ms of this process's clock): it accepts,
// unless it is one that declines ("Tamsin"). The seeded opponents and their
// games with the player are listed in ChallengeService.cpp (Seed). Until it has accepted, the bot
// makes no move in the match; after that it takes its turn as in every
// challenge match: on the player's second read of the match after the
// player's move, or challenge-turn-ms (default 3000 ms) after that move,
// whichever comes first, so a player who left the game finds the bot's move
// done when coming back.
//
// Handlers run on several threads: this service's lock is taken inside the
// game service's (its hooks) and around the world's, never the other way.

#include <boost/json.hpp>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/localserver/GameService.h"
#include "tools/localserver/Stakes.h"

namespace Quorvel::LocalServer {

class WorldState;

class ChallengeService {
public:
    using Reply = GameService::Reply;
    using Clock = std::chrono::steady_clock;

    ChallengeService(WorldState& world, std::shared_ptr<GameService> games);
    ~ChallengeService();
    ChallengeService(const ChallengeService&) = delete;
    ChallengeService& operator=(const ChallengeService&) = delete;

    // Whether a match request is a challenge to a named player (this service's).
    static bool IsNamedChallenge(const boost::json::object& body);
    // Whether it is one to a seeded opponent (any other goes to the bot as before).
    bool Takes(const boost::json::object& body) const;
    Reply Request(const boost::json::object& body);
    Reply Accept(const boost::json::object& body);
    Reply Decline(const boost::json::object& body);
    Reply Cancel(const boost::json::object& body);
    // Nothing when the session is not a challenge of this service's.
    std::optional<Reply> Acknowledge(const boost::json::object& body);
    boost::json::object FindChallengees(int offset, int limit) const;
    Reply FindStats(const std::string& username) const;
    // The seeded opponents and the player named `username`, ignoring case.
    boost::json::array FindUsers(const std::string& username) const;

private:
    struct Opponent {
        std::string username;
        int rank = 1;
        std::int64_t account = 0;
        bool accepts = true;
    };
    enum class State { Sent, Received, Playing, Rejected, Completed };
    struct Challenge {
        std::string sessionId, matchId, opponent, gameType;
        int level = 0;
        std::int64_t stake = 0;
        State state = State::Playing;
        Clock::time_point answerAt{};
        // When the bot takes the turn it waits for (none: not waiting).
        std::optional<Clock::time_point> botTurnAt;
    };
    struct Result {
        std::string gameId, gameType, opponent, winner, endedTs;
        int level = 0;
        bool tie = false;
        int playerScore = 0, opponentScore = 0;
        std::int64_t stake = 0;
    };

    void Seed();
    void AddSession(const Challenge& c, boost::json::object extra);
    void OnMatchChanged(const GameService::MatchView& match);
    bool BotMayPlay(const std::string& sessionId);
    void AnswerLoop();
    void AnswerDue();
    std::optional<std::int64_t> StakeOf(int level) const;
    const Opponent* FindOpponent(const std::string& username) const;
    std::string PlayerName() const;
    int AnswerDelayMs() const;
    int DelayOption(const char* name, int fallback) const;
    static std::string SessionIdOf(const boost::json::object& body);
    static std::string Timestamp(Clock::duration ago = {});
    boost::json::object UserReply() const;

    WorldState& world;
    std::shared_ptr<GameService> games;
    std::vector<Opponent> opponents;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Challenge> challenges;  // by session id
    std::vector<Result> history;                 // oldest first
    std::set<std::string> ended;                 // challenges dropped (no longer the player's)
    std::set<std::string> seenByGame;            // of those, completed ones the game's own result acknowledged
    int turnDelayMs = 3000;  // challenge-turn-ms, read by the answering thread
    int nextSent = 0;        // numbers the sessions of sent challenges
    // The stakes held by the challenges, by session id (its lock after this service's).
    Stakes stakes;
    std::thread answering;
};

}  // namespace Quorvel::LocalServer
