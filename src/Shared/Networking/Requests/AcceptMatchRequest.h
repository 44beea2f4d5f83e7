#pragma once
// Accepts a challenge.

#include "src/Shared/Networking/Records/NWMatchArg.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class AcceptMatchRequest : public PostRequest<NWUser, NWMatchArg> {
public:
    explicit AcceptMatchRequest(std::optional<std::string> sessionId) {
        requestData.SessionId = sessionId;
        SetMockDataKeys(MakeMockKeys(sessionId));
    }

    // Takes the entry fee into escrow: sent twice it would charge twice.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::ACCEPT_MATCH; }
};

}  // namespace Quorvel::Common::Networking::Requests
