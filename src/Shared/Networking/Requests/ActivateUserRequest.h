/*
 * Posts the caller's activation record to the activate endpoint; its reply type is NWUser.
 */
#pragma once
// Activates a new account under the chosen user name.

#include "src/Shared/Networking/Records/NWActivateUser.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ActivateUserRequest : public PostRequest<NWUser, NWActivateUser> {
public:
    explicit ActivateUserRequest(const NWActivateUser& activateData) {
        requestData = activateData;
        // The mock keys come from the user name, not from a session id as in the match requests,
        // so mock data is keyed per name.
        SetMockDataKeys(MakeMockKeys(activateData.Username));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::ACTIVATE; }
};

}  // namespace Quorvel::Common::Networking::Requests
