/*
 * Names the results a match can end with, for either player, and registers them with
 * Boost.Describe so that code can list the values and their names.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace Quorvel::Games::Common {

// How a match ended.
enum class EndGameStatus {
    PlayerDidNotSubmit = 0,
    OpponentDidNotSubmit = 1,
    NoPlayerSubmission = 2,
    PlayerWonOnScore = 3,
    OpponentWonOnScore = 4,
    ScoreTie = 5,
    PlayerFailureToLoad = 6,
    OpponentFailureToLoad = 7,
    PlayerRejected = 8,
    OpponentRejected = 9,
    PlayerCanceled = 10,
    OpponentCanceled = 11,
    Unknown = 12,
};
// A new enumerator must be added here too, or reflection over the type misses it.
BOOST_DESCRIBE_ENUM(EndGameStatus, PlayerDidNotSubmit, OpponentDidNotSubmit, NoPlayerSubmission,
                    PlayerWonOnScore, OpponentWonOnScore, ScoreTie, PlayerFailureToLoad,
                    OpponentFailureToLoad, PlayerRejected, OpponentRejected, PlayerCanceled, OpponentCanceled,
                    Unknown)

}  // namespace Quorvel::Games::Common
