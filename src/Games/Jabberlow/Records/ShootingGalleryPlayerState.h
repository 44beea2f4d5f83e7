#pragma once
// One player's state in a round of the shooting gallery: the water level.

#include <boost/describe/class.hpp>
#include <cstdint>

#include "src/Shared/Networking/Records/IPlayerState.h"

namespace Quorvel::Games::ShootingGallery {

struct ShootingGalleryPlayerState : ::Quorvel::Common::Networking::IPlayerState {
    std::int32_t Water = 0;
};
BOOST_DESCRIBE_STRUCT(ShootingGalleryPlayerState, (), (Water))

}  // namespace Quorvel::Games::ShootingGallery
