#pragma once
// One player's state in a round of the asteroid game.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>

#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/GameButtonData.h"
#include "src/Shared/Networking/Records/IPlayerState.h"

namespace Quorvel::Games::AsteroidGame {

struct AsteroidPlayerState : ::Quorvel::Common::Networking::IPlayerState {
    // The boost buttons: value and whether each can be chosen.
    // A null element of the reply stays a null entry.
    Quorvel::List<std::shared_ptr<::Quorvel::Common::Networking::GameButtonData<std::int32_t>>> Buttons;
    std::int32_t Fuel = 0;
    // Carried with the state; nothing in the client reads it.
    std::int32_t Type = 0;
};
BOOST_DESCRIBE_STRUCT(AsteroidPlayerState, (), (Buttons, Fuel, Type))

}  // namespace Quorvel::Games::AsteroidGame
