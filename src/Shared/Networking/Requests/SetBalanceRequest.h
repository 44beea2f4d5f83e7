/*
 * Copies the caller's balance record into the POST body and reads the reply as a user record. The
 * marker base classes the request as a developer endpoint.
 */
#pragma once
// Developer endpoint: sets the user's balance.

#include "src/Shared/Networking/Records/NWSetUserBalance.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SetBalanceRequest : public PostRequest<NWUser, NWSetUserBalance>,
                          public virtual IDeveloperEndpointRequest {
public:
    explicit SetBalanceRequest(const NWSetUserBalance& balanceData) {
        requestData = balanceData;
        // Mock data is keyed by the amount, so requests for 250 and 300 can have different
        // replies.
        SetMockDataKeys(MakeMockKeys(balanceData.Pennies));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TEST_BALANCE; }
};

}  // namespace Quorvel::Common::Networking::Requests
