/*
 * Holds the fixed wording of the summary screen and the lookup from an end status to its sentence.
 * A pattern marked {0} takes one value, which GameSummaryScreen puts in place of the first marker
 * only.
 */
#pragma once
// The game summary's texts.

#include <string>

#include "src/Shared/Networking/Records/EndGameStatus.h"

namespace Quorvel::Common::Views {

struct GameSummaryLocalization {
    // Filled with 3 this reads "Level 3"; the screen hides the line for level 0.
    static constexpr const char* LEVEL = "Level {0}";
    static constexpr const char* BUTTON_CONTINUE = "CONTINUE";
    static constexpr const char* BUTTON_BACK_TO_TOWER = "BACK TO HOME";
    static constexpr const char* BUTTON_BACK_TO_ARCADE = "BACK TO GOALS";
    static constexpr const char* BUTTON_BACK_TO_HOME = "BACK TO HOME";
    static constexpr const char* BUTTON_BACK_TO_MATCHUPS = "BACK TO MATCHUPS";
    static constexpr const char* BACK_TO_EVENTS = "BACK TO EVENTS";
    static constexpr const char* HEADER_WIN = "YOU WON!";
    static constexpr const char* HEADER_WIN_SHORT = "YOU WON";
    static constexpr const char* HEADER_LOSE_SHORT = "THEY WON";
    static constexpr const char* HEADER_LOSE = "THEY WON. YOU'LL GET 'EM NEXT TIME!";
    static constexpr const char* HEADER_TIE = "TIE GAME";
    // The value is the level's amount already formatted as currency, so the pattern carries no
    // currency sign.
    static constexpr const char* HEADER_TIE_REFUND = "TIE GAME, {0} REFUNDED";

    static std::string LocalizedEndGameStatus(Games::Common::EndGameStatus status);
};

}  // namespace Quorvel::Common::Views
