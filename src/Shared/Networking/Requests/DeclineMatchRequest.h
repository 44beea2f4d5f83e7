/*
 * Posts the session id in an NWMatchArg and has the reply read as an NWUser.
 */
#pragma once
// Declines a challenge.

#include "src/Shared/Networking/Records/NWMatchArg.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class DeclineMatchRequest : public PostRequest<NWUser, NWMatchArg> {
public:
    explicit DeclineMatchRequest(std::optional<std::string> sessionId) {
        requestData.SessionId = sessionId;
        // The single mock key is the same optional that went into the body; a missing id is not
        // rejected in either place.
        SetMockDataKeys(MakeMockKeys(sessionId));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::DECLINE_MATCH; }
};

}  // namespace Quorvel::Common::Networking::Requests
