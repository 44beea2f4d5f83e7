/*
 * Posts a NullNetworkObject, so the caller passes nothing that names a level, and has the reply
 * read as an NWUser.
 */
#pragma once
// Leaves the matchmaking queue of the levels asked for.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class CancelRequestLevelsRequest : public PostRequest<NWUser, NullNetworkObject> {
public:
    // For this body type requestData takes a shared_ptr, so an object is allocated here.
    CancelRequestLevelsRequest() { requestData = std::make_shared<NullNetworkObject>(); }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CANCEL_REQUEST_LEVEL; }
};

}  // namespace Quorvel::Common::Networking::Requests
