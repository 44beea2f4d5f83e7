/*
 * Builds a GET from search filters: username, allowBots and projection go into each query,
 * whatever their values.
 */
#pragma once
// Searches users by name; "exact" = "True" is added only for an exact match.

#include "src/Shared/Networking/Records/NWSearchUsersResult.h"
#include "src/Shared/Networking/Records/NWUserProjection.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class FindUserRequest : public GetRequest<NWSearchUsersResult> {
public:
    FindUserRequest(std::optional<std::string> username, bool exactMatch, bool allowBots,
                    NWUserProjection projection) {
        // An absent username still sets the parameter, from whatever QueryValue makes of it.
        queryParams.Set("username", QueryValue(username));
        queryParams.Set("allowBots", QueryValue(allowBots));
        queryParams.Set("projection", QueryValue(projection));
        if (exactMatch) queryParams.Set("exact", QueryValue(true));
        // exactMatch joins the keys even when false, and comes last here though it is the second
        // constructor argument.
        SetMockDataKeys(MakeMockKeys(username, allowBots, projection, exactMatch));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::FIND_USERS; }
};

}  // namespace Quorvel::Common::Networking::Requests
