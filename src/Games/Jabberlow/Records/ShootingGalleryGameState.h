#pragma once
// The shooting gallery's round state, shared by both players.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>

#include "src/Games/Jabberlow/Records/ShootingGalleryPrizeData.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/IGameState.h"

namespace Quorvel::Games::ShootingGallery {

struct ShootingGalleryGameState : ::Quorvel::Common::Networking::IGameState {
    // The prize of the round; none when the server sends none.
    std::optional<ShootingGalleryPrizeData> Prize;
    // The prizes ahead, in order.
    Quorvel::List<ShootingGalleryPrizeData> NextPrizes;
    // The top of the water meter.
    std::int32_t MaxWater = 0;
    // How far the row of prizes moves along in this round.
    std::int32_t AutoProgression = 0;
};
BOOST_DESCRIBE_STRUCT(ShootingGalleryGameState, (), (Prize, NextPrizes, MaxWater, AutoProgression))

}  // namespace Quorvel::Games::ShootingGallery
