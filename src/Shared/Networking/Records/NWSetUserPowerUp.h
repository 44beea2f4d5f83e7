/*
 * Declares a request body pairing a quantity with a power-up type.
 */
#pragma once
// A body setting a power-up's quantity.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWSetUserPowerUp : INetworkObject {
    NWSetUserPowerUp() = default;
    // The quantity comes first. No range is checked, so a zero or negative number is stored as
    // given.
    NWSetUserPowerUp(std::int32_t quantity, std::optional<std::string> type)
        : Quantity(quantity), Type(std::move(type)) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t Quantity = 0;
    std::optional<std::string> Type;
};

}  // namespace Quorvel::Common::Networking
