#pragma once
// Joins a special event again.

#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ReJoinSpecialEventRequest : public PostRequest<NWSpecialEvent, NWPostSpecialEvent> {
public:
    explicit ReJoinSpecialEventRequest(std::optional<std::string> eventId) { requestData.EventId = eventId; }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::REJOIN_SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
