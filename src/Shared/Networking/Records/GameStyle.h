#pragma once
// The competition a match counts for. Travels as the member name and is
// matched ignoring letter case.

#include <boost/describe/enum.hpp>

namespace Quorvel::Games::Common {

enum class GameStyle {
    Unknown = 0,
    Tower = 1,
    Arcade = 2,
    Challenge = 3,
    Tournament = 4,
    MiniTourney = 5,
    ChampTourney = 6,
    Live = 7,
    SeasonTourney = 8,
    QuickFireTourney = 9,
};
BOOST_DESCRIBE_ENUM(GameStyle, Unknown, Tower, Arcade, Challenge, Tournament, MiniTourney, ChampTourney, Live,
                    SeasonTourney, QuickFireTourney)

}  // namespace Quorvel::Games::Common
