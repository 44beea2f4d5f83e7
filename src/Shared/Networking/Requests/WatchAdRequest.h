/*
 * Posts an empty object to the ad start endpoint and reads the reply as a user record. The body is
 * created in the constructor because the request has no fields to fill.
 */
#pragma once
// Tells the server an ad is starting.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class WatchAdRequest : public PostRequest<NWUser, NullNetworkObject> {
public:
    WatchAdRequest() { requestData = std::make_shared<NullNetworkObject>(); }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::START_AD; }
};

}  // namespace Quorvel::Common::Networking::Requests
