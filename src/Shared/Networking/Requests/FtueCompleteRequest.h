/*
 * Posts a NullNetworkObject to a fixed endpoint and has the reply read as an NWUser; the caller
 * names no user.
 */
#pragma once
// Marks the first-time guide complete for the user.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class FtueCompleteRequest : public PostRequest<NWUser, NullNetworkObject> {
public:
    // requestData takes a shared_ptr for this body type, so the object it points to is made here.
    FtueCompleteRequest() { requestData = std::make_shared<NullNetworkObject>(); }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::FTUE_COMPLETE; }
};

}  // namespace Quorvel::Common::Networking::Requests
