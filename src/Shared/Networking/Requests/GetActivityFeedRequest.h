/*
 * Builds a GET for one page of a feed, chosen by type, id and offset, each of them set on every
 * query.
 */
#pragma once
// A page of the activity feed; "id" is always sent (empty without one).

#include "src/Shared/Networking/Records/FeedType.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QueryValue.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetActivityFeedRequest : public GetRequest<NWFeedItems> {
public:
    GetActivityFeedRequest(FeedType type, std::optional<std::string> id, std::int32_t offset) {
        queryParams.Set("type", QueryValue(type));
        queryParams.Set("id", id.value_or(""));
        queryParams.Set("offset", QueryValue(offset));
        // The optional itself goes into the keys, so an absent id and an empty one send the same
        // query but reach the keys as different values.
        SetMockDataKeys(MakeMockKeys(type, id, offset));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::ACTIVITY_FEED; }
};

}  // namespace Quorvel::Common::Networking::Requests
