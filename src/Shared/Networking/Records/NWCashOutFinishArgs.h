#pragma once
// The body that finishes a cash-out: the split between charity and player, and the payee.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWCashOutFinishArgs : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t DonationPercent = 0;
    std::int64_t DonationAmount = 0;
    std::int64_t PlayerAmount = 0;
    std::optional<std::string> Payee;
};

}  // namespace Quorvel::Common::Networking
