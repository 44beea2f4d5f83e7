#pragma once
// The magnet game's round state: only the round's prize.

#include <boost/describe/class.hpp>
#include <cstdint>

#include "src/Shared/Networking/Records/IGameState.h"

namespace Quorvel::Games::MagnetGame {

struct PrizeOnlyGameState : ::Quorvel::Common::Networking::IGameState {
    std::int64_t Prize = 0;
};
BOOST_DESCRIBE_STRUCT(PrizeOnlyGameState, (), (Prize))

}  // namespace Quorvel::Games::MagnetGame
