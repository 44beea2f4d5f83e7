/*
 * Posts an optional event id to the special event endpoint and reads the reply as the event
 * record. An absent id is passed on as absent, and no mock data keys are set.
 */
#pragma once
// Starts a private tournament.

#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class StartSpecialEventRequest : public PostRequest<NWSpecialEvent, NWPostSpecialEvent> {
public:
    explicit StartSpecialEventRequest(std::optional<std::string> eventId) { requestData.EventId = eventId; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::START_SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
