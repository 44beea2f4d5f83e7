#pragma once
// Claims the prize of a finished special event.

#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class ClaimSpecialEventRequest : public PostRequest<NWUser, NWPostSpecialEvent> {
public:
    ClaimSpecialEventRequest(std::optional<std::string> eventId, std::optional<std::string> claimant) {
        requestData.EventId = eventId;
        requestData.Claimant = claimant;
    }

    // Moves money or prizes: not sent again once the server may have applied it.
    RetrySafety GetRetrySafety() const override { return RetrySafety::NotAfterPossibleDelivery; }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CLAIM_SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
