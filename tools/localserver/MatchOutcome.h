#pragma once
// How a finished match ended for the player, as the money moves read it.

#include <cstdint>
#include <string>

namespace Quorvel::LocalServer {

// Win: the player won; Loss: the bot won; Tie: equal scores; Void: nobody
// won (neither side answered in time).
enum class MatchOutcome { Win, Loss, Tie, Void };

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
