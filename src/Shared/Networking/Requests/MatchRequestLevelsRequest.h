#pragma once
// Developer endpoint: queues for a match at the given levels, against bots
// only when asked (the developer test scene's request).

#include "src/Shared/Networking/Records/NWBasicRequestLevel.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class MatchRequestLevelsRequest : public PostRequest<NWUser, NWBasicRequestLevel>,
                                  public virtual IDeveloperEndpointRequest {
public:
    explicit MatchRequestLevelsRequest(const NWBasicRequestLevel& basicRequestLevel) {
        requestData = basicRequestLevel;
        SetMockDataKeys(MakeMockKeys(basicRequestLevel.GameType, basicRequestLevel.OnlyBots));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::REQUEST_LEVELS; }
};

}  // namespace Quorvel::Common::Networking::Requests
