/*
 * Posts an event id and a URL and reads back an NWCreateInviteURLResult; the constructor fills the
 * body and Path() names the endpoint.
 */
#pragma once
// Makes a share link for a special event.

#include "src/Shared/Networking/Records/NWCreateInviteURLResult.h"
#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class CreateSpecialEventInviteURLRequest : public PostRequest<NWCreateInviteURLResult, NWPostSpecialEvent> {
public:
    // Both parameters have the same type, so swapped arguments compile and would put the URL in
    // EventId. Neither is checked for being absent.
    CreateSpecialEventInviteURLRequest(std::optional<std::string> eventId,
                                       std::optional<std::string> originalURL) {
        requestData.EventId = eventId;
        requestData.OriginalURL = originalURL;
    }

protected:
    std::optional<std::string> Path() const override {
        return QuorvelEndpoints::CREATE_SPECIAL_EVENT_INVITE_URL;
    }
};

}  // namespace Quorvel::Common::Networking::Requests
