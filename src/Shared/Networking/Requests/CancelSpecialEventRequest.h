/*
 * Posts the id of the event to cancel; the reply type is NWEmptyPayload, so no updated event comes
 * back to the caller.
 */
#pragma once
// Cancels a private tournament.

#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class CancelSpecialEventRequest : public PostRequest<NWEmptyPayload, NWPostSpecialEvent> {
public:
    // A missing id is not rejected here; it is passed on as it came.
    explicit CancelSpecialEventRequest(std::optional<std::string> eventId) { requestData.EventId = eventId; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CANCEL_SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
