/*
 * Declares a request body that carries one amount in pennies.
 */
#pragma once
// A test body setting the user's primary balance.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWSetUserBalance : INetworkObject {
    NWSetUserBalance() = default;
    // Explicit, so a bare integer is not turned into a balance body without the caller saying so.
    explicit NWSetUserBalance(std::int64_t pennies) : Pennies(pennies) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int64_t Pennies = 0;
};

}  // namespace Quorvel::Common::Networking
