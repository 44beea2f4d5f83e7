#pragma once
// The empty body that claims today's first-week prize.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWClaimWeek1PrizeArgs : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;
};

}  // namespace Quorvel::Common::Networking
