/*
 * Carries one objective id to the server, filled through the constructor or by setting the field;
 * a default-made one holds 0.
 */
#pragma once
// The body that claims a goal's reward.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWClaimObjectiveRewardArg : INetworkObject {
    NWClaimObjectiveRewardArg() = default;
    // Explicit, so a bare integer is not turned into a request body by implicit conversion.
    explicit NWClaimObjectiveRewardArg(std::int64_t objectiveId) : ObjectiveId(objectiveId) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int64_t ObjectiveId = 0;
};

}  // namespace Quorvel::Common::Networking
