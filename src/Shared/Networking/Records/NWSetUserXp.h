/*
 * Declares a request body that carries one 32-bit XP value.
 */
#pragma once
// A test body setting the user's XP.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWSetUserXp : INetworkObject {
    NWSetUserXp() = default;
    // Explicit, so a plain number has to be wrapped on purpose.
    explicit NWSetUserXp(std::int32_t xp) : Xp(xp) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t Xp = 0;
};

}  // namespace Quorvel::Common::Networking
