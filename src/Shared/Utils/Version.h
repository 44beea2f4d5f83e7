#pragma once
// A version of two to four numbers (major.minor[.build[.revision]]). An absent
// part is -1 and orders before 0, so 1.2 < 1.2.0.

#include <compare>
#include <string>

namespace Quorvel::Common::Utils {

struct Version {
    int Major = 0;
    int Minor = 0;
    int Build = -1;
    int Revision = -1;

    auto operator<=>(const Version&) const = default;
    std::string ToString() const;
};

}  // namespace Quorvel::Common::Utils
