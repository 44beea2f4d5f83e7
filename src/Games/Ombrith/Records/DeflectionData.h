#pragma once
// The bat's deflection in a round of the mining game, as the round state
// carries it.

#include <boost/describe/class.hpp>
#include <cstdint>

#include "src/Games/Ombrith/Records/DeflectionDirections.h"

namespace Quorvel::Games::Ombrith {

struct DeflectionData {
    // The lane the bat deflected.
    std::int32_t Lane = 0;
    DeflectionDirections Direction = DeflectionDirections::Left;
};
BOOST_DESCRIBE_STRUCT(DeflectionData, (), (Lane, Direction))

}  // namespace Quorvel::Games::Ombrith
