#pragma once
// Tells the server an ad was watched to its end.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class FinishAdRequest : public PostRequest<NWUser, NullNetworkObject> {
public:
    FinishAdRequest() { requestData = std::make_shared<NullNetworkObject>(); }

    // Credits the ad's reward: sent twice it would credit twice.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::FINISH_AD; }
};

}  // namespace Quorvel::Common::Networking::Requests
