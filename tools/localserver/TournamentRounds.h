#pragma once
// TournamentRounds: the rounds of a tournament, played against the bot.
//
// An event seeded with "rounds": N (seed-only: the rounds its winner plays)
// starts the player's round as soon as the player is in it (joined or
// re-joined, once the event has started): a play session of type
// "challenge" carrying the event in its "specialEventData" (id, type, name,
// start and {"round": r}), the bot's match made at once (GameService) in the
// event's seed-only "gameType" (the template game's without one), against
// the next active player of the event's board (the bot's name when none is
// left). The session shows "playing", the player to move, round 1 of its
// match, with a day to move. An invite-only event the player has entered is
// listed among the current events from then on.
//
// When the match ends its result moves the player's standing:
//   - a win: the opponent is eliminated (its board row, the feed, one fewer
//     active), the player's "userScore" (the 0-based round reached) and board
//     score go up by one, and the next round starts; after the N-th win the
//     event ends with the player as its winner ("Won", the first prize as
//     "userPrize");
//   - a tie: the round is played again (a rematch);
//   - a loss: the player is "Eliminated" by the opponent. While the event
//     offers a re-join before its close the event goes on (a re-join plays
//     the round again); otherwise the event ends: the player is "RunnerUp"
//     with the prize of the round reached (losing the last round is the
//     second prize, the one before the third, ...) when the event has one,
//     else stays eliminated.
// The board is ranked by score after each result ("userRank",
// "userScore", "userData"); an ended event's close and end are now. The
// entry and re-join fees held in Stakes are settled (kept) when it ends.
// The prize is claimed through POST /special_events/claim.
//
// A running round's session follows its match at each user read (GET
// /users): its "roundNumber", "requiresAction" and scores; the bot makes the
// move it owes then, so a player who left the match after a move finds it
// the player's move again. A finished round's session shows "completed"
// until the client acknowledges it (POST /games/acknowledge_match), which
// drops it.
//
// --tournament NAME=VALUE (Check, Configure):
//   rounds=N            every event that plays rounds plays N (1 to 20)
//   bot=loses|wins      each round's match ends after its first round, won
//                       by the player (loses) or by the bot (wins)
//   user-fails-after-join=N  the next N user reads after a join answer 500
//
// Thread-safe: one lock, taken before the game service's, the stakes' and
// the world's (the match ends arrive outside the game service's lock).

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/localserver/MatchOutcome.h"

namespace Quorvel::LocalServer {

class WorldState;
class GameService;
class Stakes;

class TournamentRounds {
public:
    struct Settings {
        std::optional<int> rounds;
        // "": the game decides; "loses" or "wins": the bot's result.
        std::string bot;
        int userFailuresAfterJoin = 0;
    };
    // Whether NAME=VALUE is a setting above; `error` says why not.
    static bool Check(const std::string& nameValue, std::string& error);

    TournamentRounds(WorldState& world, std::shared_ptr<GameService> games, Stakes& stakes);
    void Configure(const std::vector<std::string>& settings);

    // The player is in event `eventId` now (a join or a re-join).
    void Entered(const std::string& eventId);
    // Whether this user read is to fail (user-fails-after-join).
    bool TakeUserFailure();
    // Before a user read: each running round's session follows its match
    // (its round, whose move, the scores), and the bot makes the move it
    // owes, so a player who left the match finds it the player's move.
    void FollowMatches();
    // An acknowledgement of a round's session: true (and the session is
    // dropped) when it is one of these.
    bool Acknowledge(const std::string& sessionId);
    void OnMatchOver(const MatchEnd& end);

private:
    struct Round {
        std::string eventId, sessionId, matchId, opponent;
        int number = 1;
        bool over = false;
    };
    // Starts the player's next round of the event (under the lock).
    void StartRound(const std::string& eventId);
    // Ends the event (under the lock); `prizeIndex` -1: no prize.
    void EndEvent(const std::string& eventId, const std::string& status, int prizeIndex);
    int RoundsOf(const boost::json::object& event) const;

    WorldState& world;
    std::shared_ptr<GameService> games;
    Stakes& stakes;
    std::mutex mutex;
    Settings settings;
    std::map<std::string, Round> rounds;  // by session id
    int nextRound = 0;
    int userFailures = 0;
};

}  // namespace Quorvel::LocalServer
