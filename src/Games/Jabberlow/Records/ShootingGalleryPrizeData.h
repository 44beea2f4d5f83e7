#pragma once
// One prize of the shooting gallery's conveyor, as the round state carries it.

#include <boost/describe/class.hpp>
#include <cstdint>

namespace Quorvel::Games::ShootingGallery {

struct ShootingGalleryPrizeData {
    std::int64_t Value = 0;
    // A mystery prize is shown hidden until it is revealed.
    bool IsMystery = false;
    std::int32_t RoundNumber = 0;
};
BOOST_DESCRIBE_STRUCT(ShootingGalleryPrizeData, (), (Value, IsMystery, RoundNumber))

}  // namespace Quorvel::Games::ShootingGallery
