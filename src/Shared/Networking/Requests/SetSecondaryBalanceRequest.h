/*
 * Copies the caller's record into the POST body for the secondary balance path and reads the reply
 * as a user record. The marker base classes the request as a developer endpoint.
 */
#pragma once
// Developer endpoint: sets the user's secondary balance.

#include "src/Shared/Networking/Records/NWSetUserSecondaryBalance.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SetSecondaryBalanceRequest : public PostRequest<NWUser, NWSetUserSecondaryBalance>,
                                   public virtual IDeveloperEndpointRequest {
public:
    explicit SetSecondaryBalanceRequest(const NWSetUserSecondaryBalance& balanceData) {
        requestData = balanceData;
        // The mock key is Amount, where SetBalanceRequest uses Pennies; the two records name their
        // value differently.
        SetMockDataKeys(MakeMockKeys(balanceData.Amount));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TEST_SECONDARY_BALANCE; }
};

}  // namespace Quorvel::Common::Networking::Requests
