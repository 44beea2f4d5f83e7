#pragma once
// Developer endpoint: awards a prize to the user.

#include "src/Shared/Networking/Records/NWPrize.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class TestAwardPrizeRequest : public PostRequest<NWPrize, NWPrize>, public virtual IDeveloperEndpointRequest {
public:
    explicit TestAwardPrizeRequest(const NWPrize& prize) {
        requestData = prize;
        SetMockDataKeys(MakeMockKeys(prize.Name, prize.Amount));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TEST_AWARD_PRIZE; }
};

}  // namespace Quorvel::Common::Networking::Requests
