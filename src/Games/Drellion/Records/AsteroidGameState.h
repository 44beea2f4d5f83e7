#pragma once
// The asteroid game's round state, shared by both players.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>

#include "src/Games/Drellion/Records/AsteroidPrizeData.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/IGameState.h"

namespace Quorvel::Games::AsteroidGame {

struct AsteroidGameState : ::Quorvel::Common::Networking::IGameState {
    // Distance the ship advances by itself in this round.
    std::int32_t AutoProgression = 0;
    // Distance travelled before this round.
    std::int32_t DistanceTraveled = 0;
    // The asteroids ahead, in order.
    // A null element of the reply stays a null entry.
    Quorvel::List<std::shared_ptr<AsteroidPrizeData>> NextAsteroids;
};
BOOST_DESCRIBE_STRUCT(AsteroidGameState, (), (AutoProgression, DistanceTraveled, NextAsteroids))

}  // namespace Quorvel::Games::AsteroidGame
