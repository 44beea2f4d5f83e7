/*
 * Sends a GET without arguments to the home screen's own event path, separate from the one
 * GetSpecialEventsRequest uses, and types the reply as NWHomeSpecialEventsData, not
 * NWSpecialEventsData.
 */
#pragma once
// The special events of the home screen.

#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetHomeSpecialEventsRequest : public GetRequest<NWHomeSpecialEventsData> {
public:
    GetHomeSpecialEventsRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::SPECIAL_EVENT_HOME; }
};

}  // namespace Quorvel::Common::Networking::Requests
