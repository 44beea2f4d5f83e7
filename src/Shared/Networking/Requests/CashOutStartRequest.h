#pragma once
// Opens a cash-out: the server returns what can be cashed out.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWCashOutStartResponse.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class CashOutStartRequest : public PostRequest<NWCashOutStartResponse, NullNetworkObject> {
public:
    CashOutStartRequest() { requestData = std::make_shared<NullNetworkObject>(); }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CASH_OUT_START; }
};

}  // namespace Quorvel::Common::Networking::Requests
