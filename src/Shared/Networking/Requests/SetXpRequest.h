/*
 * Puts the given experience record in the body of a post to the test XP endpoint and keys the mock
 * data by its Xp value, so that the mock data follows the amount sent.
 */
#pragma once
// Developer endpoint: sets the user's experience.

#include "src/Shared/Networking/Records/NWSetUserXp.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SetXpRequest : public PostRequest<NWUser, NWSetUserXp>, public virtual IDeveloperEndpointRequest {
public:
    explicit SetXpRequest(const NWSetUserXp& xpData) {
        requestData = xpData;
        SetMockDataKeys(MakeMockKeys(xpData.Xp));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TEST_XP; }
};

}  // namespace Quorvel::Common::Networking::Requests
