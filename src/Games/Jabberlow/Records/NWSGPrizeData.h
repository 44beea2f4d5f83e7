#pragma once
// One entry of "next_prizes" in the shooting gallery's flat data layout.

#include <cstdint>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::ShootingGallery {

struct NWSGPrizeData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int64_t Value = 0;
    bool IsMystery = false;
    std::int32_t RoundNumber = 0;
};

}  // namespace Quorvel::Games::ShootingGallery
