#pragma once
// The kind of a special event, parsed ignoring letter case. AdhocDR, AdhocOB,
// AdhocFK and AdhocSG are tied to one game each (asteroid, mining, magnet and
// shooting-gallery).

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class SpecialEventType {
    Unknown = 0,
    Surge = 1,
    Adhoc = 2,
    AdhocMini = 3,
    AdhocDR = 4,
    AdhocOB = 5,
    AdhocFK = 6,
    AdhocSG = 7,
    AdhocToC = 8,
    AdhocSeason = 9,
    AdhocQF = 10,
};
BOOST_DESCRIBE_ENUM(SpecialEventType, Unknown, Surge, Adhoc, AdhocMini, AdhocDR, AdhocOB, AdhocFK, AdhocSG,
                    AdhocToC, AdhocSeason, AdhocQF)

}  // namespace Quorvel::Common::Networking
