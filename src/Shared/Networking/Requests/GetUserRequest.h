#pragma once
// The signed-in user's record, as much of it as the projection asks for.
// Allows 5 attempts: every reader of MaxAttempts sees 5 from construction on.

#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/NWUserProjection.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetUserRequest : public GetRequest<NWUser> {
public:
    explicit GetUserRequest(NWUserProjection projection) : GetRequest<NWUser>(5) {
        queryParams.Set("projection", QueryValue(projection));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::USERS; }
};

}  // namespace Quorvel::Common::Networking::Requests
