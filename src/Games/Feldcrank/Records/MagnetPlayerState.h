#pragma once
// One player's state in a round of the magnet game: the charge buttons.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>

#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/GameButtonData.h"
#include "src/Shared/Networking/Records/IPlayerState.h"

namespace Quorvel::Games::MagnetGame {

struct MagnetPlayerState : ::Quorvel::Common::Networking::IPlayerState {
    // A null element of the reply stays a null entry.
    Quorvel::List<std::shared_ptr<::Quorvel::Common::Networking::GameButtonData<std::int32_t>>> Buttons;
};
BOOST_DESCRIBE_STRUCT(MagnetPlayerState, (), (Buttons))

}  // namespace Quorvel::Games::MagnetGame
