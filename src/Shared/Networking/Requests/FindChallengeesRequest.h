/*
 * Builds a GET for one page of users, leaving out paging values that are zero or negative.
 */
#pragma once
// Players who can be challenged; "offset" and "limit" only when above 0.

#include "src/Shared/Networking/Records/NWPublicUserBriefList.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class FindChallengeesRequest : public GetRequest<NWPublicUserBriefList> {
public:
    FindChallengeesRequest(std::int32_t offset, std::int32_t limit) {
        // Arguments (0, 20) send only the limit.
        if (offset > 0) queryParams.Set("offset", QueryValue(offset));
        if (limit > 0) queryParams.Set("limit", QueryValue(limit));
        // The keys take the raw arguments, so offsets -5 and 0 send the same query but pass
        // different values to the keys.
        SetMockDataKeys(MakeMockKeys(offset, limit));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::FIND_CHALLENGEES; }
};

}  // namespace Quorvel::Common::Networking::Requests
