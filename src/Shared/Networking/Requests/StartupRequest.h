#pragma once
// The first call of a start: tells the server how the app came up and
// returns the app data. Sent without a token check.

#include "src/Shared/Networking/Records/NWAppData.h"
#include "src/Shared/Networking/Records/NWStartupArgs.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class StartupRequest : public PostRequest<NWAppData, NWStartupArgs> {
public:
    StartupRequest(bool foregrounded, bool installed) {
        checkAuth = false;
        requestData.Installed = installed;
        requestData.Foregrounded = foregrounded;
        SetMockDataKeys(MakeMockKeys(installed, foregrounded));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::STARTUP; }
};

}  // namespace Quorvel::Common::Networking::Requests
