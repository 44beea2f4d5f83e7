/*
 * Names the ways a match can end and turns the server's text into one of them, with Unknown as the
 * fallback.
 */
#pragma once

#include <boost/describe/enum.hpp>
#include <string_view>

#include "src/Shared/Utils/ConversionUtils.h"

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
    // Unknown is 12, not 0, so a value-initialised EndGameStatus{} means PlayerDidNotSubmit; set
    // Unknown explicitly where no outcome is known.
    Unknown = 12,
};
// Keep this list in step with the enum: Boost.Describe knows only the members named here.
BOOST_DESCRIBE_ENUM(EndGameStatus, PlayerDidNotSubmit, OpponentDidNotSubmit, NoPlayerSubmission,
                    PlayerWonOnScore, OpponentWonOnScore, ScoreTie, PlayerFailureToLoad,
                    OpponentFailureToLoad, PlayerRejected, OpponentRejected, PlayerCanceled, OpponentCanceled,
                    Unknown)

// The status whose member name matches the server's text, ignoring letter
// case; Unknown when none does.
inline EndGameStatus ParseEndGameStatus(std::string_view endGameString) {
    // Ignoring case lets "playerWonOnScore", the spelling used by GameEndStatus, give
    // PlayerWonOnScore (3).
    return Quorvel::Common::Utils::ConversionUtils::EnumParseIgnoringCase(endGameString,
                                                                          EndGameStatus::Unknown);
}

}  // namespace Quorvel::Games::Common
