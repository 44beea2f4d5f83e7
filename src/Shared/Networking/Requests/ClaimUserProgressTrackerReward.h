#pragma once
// Claims the reward of a completed goal; the id goes out widened to 64 bits.

#include "src/Shared/Networking/Records/NWClaimObjectiveRewardArg.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ClaimUserProgressTrackerReward : public PostRequest<NWUserObjectives, NWClaimObjectiveRewardArg> {
public:
    explicit ClaimUserProgressTrackerReward(std::int32_t progressTrackerInstanceId) {
        requestData.ObjectiveId = static_cast<std::int64_t>(progressTrackerInstanceId);
        SetMockDataKeys(MakeMockKeys(progressTrackerInstanceId));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override {
        return QuorvelEndpoints::CLAIM_PROGRESS_TRACKER_REWARD;
    }
};

}  // namespace Quorvel::Common::Networking::Requests
