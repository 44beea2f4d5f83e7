/*
 * Declares a read-only record that pairs a kind of power-up with a quantity and a time for its
 * next use.
 */
#pragma once
// One kind of power-up held by the user.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"

namespace Quorvel::Common::Networking {

struct NWPowerup : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Type;
    std::int32_t Quantity = 0;
    // Starts at the shared null date, so check for that before comparing it with the clock.
    Engine::DateTime NextAvailableUseTs = NWNulls::DATETIME;
};

}  // namespace Quorvel::Common::Networking
