#pragma once
// One entry of "next_asteroids" in the asteroid game's flat data layout.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::AsteroidGame {

struct NWAsteroidData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Type;
    std::int64_t Value = 0;
    bool IsYours = false;
};

}  // namespace Quorvel::Games::AsteroidGame
