#pragma once
// One entry of "next_asteroids" in the asteroid game's flat data layout.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::AsteroidGame {

struct NWAsteroidData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    boost::json::object ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Type;
    std::int32_t Value = 0;
    bool IsYours = false;
};

}  // namespace Quorvel::Games::AsteroidGame
