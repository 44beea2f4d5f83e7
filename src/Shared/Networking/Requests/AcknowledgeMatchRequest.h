/*
 * Posts a finished match's argument to the acknowledge endpoint, with mock keys made from its
 * session id.
 */
#pragma once
// Acknowledges a finished match; the reply is ignored.

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWMatchArg.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class AcknowledgeMatchRequest : public PostRequest<INetworkObject, NWMatchArg> {
public:
    explicit AcknowledgeMatchRequest(const NWMatchArg& matchArg) {
        // Takes the whole argument, where AcceptMatchRequest sets only SessionId, so the other
        // fields the caller filled are kept too.
        requestData = matchArg;
        SetMockDataKeys(MakeMockKeys(matchArg.SessionId));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::ACKNOWLEDGE_MATCH; }
};

}  // namespace Quorvel::Common::Networking::Requests
