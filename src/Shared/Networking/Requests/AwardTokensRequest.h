#pragma once
// A prize spin: the server awards tokens, optionally with a power-up.

#include "src/Shared/Networking/Records/NWAwardTokensArgs.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class AwardTokensRequest : public PostRequest<NWUser, NWAwardTokensArgs> {
public:
    explicit AwardTokensRequest(const NWAwardTokensArgs& awardTokensData) {
        requestData = awardTokensData;
        SetMockDataKeys(MakeMockKeys(awardTokensData.PowerUp));
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::AWARD_TOKENS; }
};

}  // namespace Quorvel::Common::Networking::Requests
