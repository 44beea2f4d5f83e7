/*
 * Turns the way a game ended into a sentence addressed to the local player, so "you" is the reader
 * and the opponent is the other side. GameSummaryScreen shows it only for endings that were not
 * decided on score.
 */
#include "src/Matchmaking/GameSummaryLocalization.h"

namespace Quorvel::Common::Views {

std::string GameSummaryLocalization::LocalizedEndGameStatus(Games::Common::EndGameStatus status) {
    using S = Games::Common::EndGameStatus;
    switch (status) {
        case S::PlayerDidNotSubmit:
            return "It looks like we didn't receive a move from you in time.";
        case S::OpponentDidNotSubmit:
            return "Your opponent didn't submit a move in time.";
        case S::NoPlayerSubmission:
            return "It looks like we didn't receive a move from you or your opponent in time.";
        case S::PlayerWonOnScore:
            return "You won.";
        case S::OpponentWonOnScore:
            return "You lost.";
        case S::ScoreTie:
            return "Tie game.";
        case S::PlayerFailureToLoad:
            return "One or both players abandoned or failed to load the game due to a weak connection.";
        // A status with no case above lands here, so a newly added one shows this general text
        // until it gets its own line.
        default:
            return "Something went wrong with the game, please try again.";
    }
}

}  // namespace Quorvel::Common::Views
