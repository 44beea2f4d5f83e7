#pragma once
// How a finished match ended for the player, as the money moves read it.

#include <cstdint>
#include <string>

namespace Quorvel::LocalServer {

// Win: the player won; Loss: the bot won; Tie: equal scores; Void: nobody
// won (neither side answered in time).
enum class MatchOutcome { Win, Loss, Tie, Void };

// The money outcome of an end status that no score decided: a win for the
// player's forfeit wins and a won score, a loss for the player's forfeits and a
// lost score, a tie for equal scores, and nobody's match (refunded) for the
// rest (nobody answered, a cancel, a refusal).
inline MatchOutcome OutcomeOfEndStatus(const std::string& status) {
    if (status == "OpponentDidNotSubmit" || status == "OpponentFailureToLoad" || status == "PlayerWonOnScore")
        return MatchOutcome::Win;
    if (status == "PlayerDidNotSubmit" || status == "PlayerFailureToLoad" || status == "OpponentWonOnScore")
        return MatchOutcome::Loss;
    if (status == "ScoreTie") return MatchOutcome::Tie;
    return MatchOutcome::Void;
}

// What the game service tells about a match that has just ended.
struct MatchEnd {
    std::string matchId;
    std::string sessionId;
    std::string playSessionType;
    std::string gameType;
    MatchOutcome outcome = MatchOutcome::Loss;
    int playerScore = 0;
    int botScore = 0;
    // The record's WinStatus ("PlayerWonOnScore", "ScoreTie", ...).
    std::string winStatus;
};

}  // namespace Quorvel::LocalServer
