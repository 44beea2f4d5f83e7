/*
 * Lists the match endings in the spelling used on the wire, with the same numbers as
 * EndGameStatus, whose names differ only in their first letter's case.
 */
#pragma once
// How a match ended, as its member name on the wire.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

// Renaming a member changes the wire text it stands for.
enum class GameEndStatus {
    playerDidNotSubmit = 0,
    opponentDidNotSubmit = 1,
    noPlayerSubmission = 2,
    playerWonOnScore = 3,
    opponentWonOnScore = 4,
    scoreTie = 5,
    playerFailureToLoad = 6,
    opponentFailureToLoad = 7,
    playerRejected = 8,
    opponentRejected = 9,
    playerCanceled = 10,
    opponentCanceled = 11,
    unknown = 12,
};
// A member added above must be added here too, or reflection cannot see its name.
BOOST_DESCRIBE_ENUM(GameEndStatus, playerDidNotSubmit, opponentDidNotSubmit, noPlayerSubmission,
                    playerWonOnScore, opponentWonOnScore, scoreTie, playerFailureToLoad,
                    opponentFailureToLoad, playerRejected, opponentRejected, playerCanceled, opponentCanceled,
                    unknown)

}  // namespace Quorvel::Common::Networking
