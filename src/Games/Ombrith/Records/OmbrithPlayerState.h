#pragma once
// One player's state in a round of the mining game: its role.

#include <boost/describe/class.hpp>

#include "src/Shared/Networking/Records/IPlayerState.h"

namespace Quorvel::Games::Ombrith {

struct OmbrithPlayerState : ::Quorvel::Common::Networking::IPlayerState {
    // True when this player attacks (mines) in this round; the other defends.
    bool IsAttacker = false;
};
BOOST_DESCRIBE_STRUCT(OmbrithPlayerState, (), (IsAttacker))

}  // namespace Quorvel::Games::Ombrith
