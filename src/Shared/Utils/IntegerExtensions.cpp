/*
 * Appends the English ordinal suffix to a number, settling negatives and the teens before the last
 * digit decides.
 */
#include "src/Shared/Utils/IntegerExtensions.h"

namespace Quorvel::Common::Utils {

std::string IntegerExtensions::ToRankText(int rankNumber) {
    std::string number = std::to_string(rankNumber);
    if (rankNumber < 0) return number + "th";
    // 112 leaves 12 here and takes "th", though its last digit is 2.
    int lastTwo = rankNumber % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return number + "th";
    switch (rankNumber % 10) {
        case 1: return number + "st";
        case 2: return number + "nd";
        case 3: return number + "rd";
        default: return number + "th";
    }
}

}  // namespace Quorvel::Common::Utils
