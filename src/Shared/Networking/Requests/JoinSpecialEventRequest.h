#pragma once
// Joins a special event (with an invite code, or only validating it).

#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class JoinSpecialEventRequest : public PostRequest<NWSpecialEvent, NWPostSpecialEvent> {
public:
    JoinSpecialEventRequest(std::optional<std::string> eventId, std::optional<std::string> inviteCode,
                            bool validate) {
        requestData.EventId = eventId;
        requestData.InviteCode = inviteCode;
        requestData.Validate = validate;
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::JOIN_SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
