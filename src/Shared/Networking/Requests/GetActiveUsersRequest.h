/*
 * Issues a GET that sets no query parameters or mock keys of its own and has the reply read as an
 * ActiveUsersCount.
 */
#pragma once
// How many players are active now.

#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetActiveUsersRequest : public GetRequest<ActiveUsersCount> {
public:
    GetActiveUsersRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::GET_ACTIVE_USERS; }
};

}  // namespace Quorvel::Common::Networking::Requests
