/*
 * Reads the matches from the user statistics path, so the reply is a whole NWUserStats record; no
 * page, limit or user is set as a parameter.
 */
#pragma once
// The user's recent matches.

#include "src/Shared/Networking/Records/NWUserStats.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetRecentGamesRequest : public GetRequest<NWUserStats> {
public:
    GetRecentGamesRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::GET_USERS_STATS; }
};

}  // namespace Quorvel::Common::Networking::Requests
