#pragma once
// The shooting gallery's flat data layout, read by hand; also the game's tag
// argument of the game records. Reset the record before reading.

#include <cstdint>

#include "src/Games/Jabberlow/Records/NWSGPrizeData.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::ShootingGallery {

struct ShootingGallerySpecificData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t PlayerWater = 0;
    std::int32_t PrevPlayerValue = 0;
    std::int32_t CurrentPlayerValue = 0;
    std::int32_t OpponentWater = 0;
    std::int32_t OpponentPlayedValue = 0;
    Quorvel::List<NWSGPrizeData> NextPrizes;
    bool RoundTie = false;
    bool RoundWinner = false;
    std::int32_t MaxWater = 0;
    std::int32_t AutoProgress = 0;
};

}  // namespace Quorvel::Games::ShootingGallery
