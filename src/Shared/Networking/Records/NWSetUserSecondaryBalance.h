/*
 * Declares a request body that carries one 64-bit amount.
 */
#pragma once
// A test body setting the user's secondary balance.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWSetUserSecondaryBalance : INetworkObject {
    NWSetUserSecondaryBalance() = default;
    // Explicit, so an integer is not silently converted to this type, which looks much like the
    // primary balance body.
    explicit NWSetUserSecondaryBalance(std::int64_t amount) : Amount(amount) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int64_t Amount = 0;
};

}  // namespace Quorvel::Common::Networking
