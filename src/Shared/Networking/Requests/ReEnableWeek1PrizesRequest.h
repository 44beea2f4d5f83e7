/*
 * Posts to the week-one prize path with the payload left at its default, since the constructor
 * takes and fills in nothing, and reads the reply as a user record. The marker base classes it as
 * a developer endpoint.
 */
#pragma once
// Developer endpoint: makes the first-week prizes available again.

#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ReEnableWeek1PrizesRequest : public PostRequest<NWUser, NWEmptyPayload>,
                                   public virtual IDeveloperEndpointRequest {
public:
    ReEnableWeek1PrizesRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TEST_WEEK_1_PRIZES; }
};

}  // namespace Quorvel::Common::Networking::Requests
