#pragma once
// Claims today's prize of the first week.

#include "src/Shared/Networking/Records/NWClaimWeek1PrizeArgs.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ClaimWeek1PrizeRequest : public PostRequest<NWUser, NWClaimWeek1PrizeArgs> {
public:
    explicit ClaimWeek1PrizeRequest(const NWClaimWeek1PrizeArgs& matchArg) { requestData = matchArg; }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CLAIM_WEEK_1_PRIZE; }
};

}  // namespace Quorvel::Common::Networking::Requests
