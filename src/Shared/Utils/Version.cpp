/*
 * Joins a version's parts with dots, leaving out absent ones.
 */
#include "src/Shared/Utils/Version.h"

namespace Quorvel::Common::Utils {

std::string Version::ToString() const {
    std::string s = std::to_string(Major) + "." + std::to_string(Minor);
    if (Build >= 0) s.append(".").append(std::to_string(Build));
    // A revision without a build is left out: {1, 2, -1, 5} gives "1.2".
    if (Build >= 0 && Revision >= 0) s.append(".").append(std::to_string(Revision));
    return s;
}

}  // namespace Quorvel::Common::Utils
