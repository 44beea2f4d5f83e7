/*
 * Sends a GET to a fixed path and reads the reply as QueueRank; the constructor takes no user, so
 * nothing in the query names one.
 */
#pragma once
// The user's place in the admission queue.

#include "src/Shared/Networking/Records/QueueRank.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetQueueRankRequest : public GetRequest<QueueRank> {
public:
    GetQueueRankRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::QUEUE_RANK; }
};

}  // namespace Quorvel::Common::Networking::Requests
