#pragma once

#include <string>

namespace Quorvel::Common::Utils {

class IntegerExtensions {
public:
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "111th".
    // The teens of every hundred (11-13, 111-113, ...) take "th".
    static std::string ToRankText(int rankNumber);
};

}  // namespace Quorvel::Common::Utils
