#pragma once
// Asks for a match (live, challenge or tutorial) at a level.

#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Records/NWRequestMatchResult.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class RequestMatchRequest : public PostRequest<NWRequestMatchResult, NWMatchRequest> {
public:
    explicit RequestMatchRequest(const NWMatchRequest& matchRequest) {
        requestData = matchRequest;
        SetMockDataKeys(MakeMockKeys(matchRequest.Username, matchRequest.Level, matchRequest.GameType,
                                     matchRequest.PlaySessionType, matchRequest.StrictMatching,
                                     matchRequest.BotsOnly));
    }

    // Takes the entry fee into escrow: sent twice it would queue and charge twice.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::REQUEST_MATCH; }
};

}  // namespace Quorvel::Common::Networking::Requests
