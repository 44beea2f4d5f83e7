/*
 * Fetches the whole list from a path without an id segment, typed as NWSpecialEventsData;
 * GetSpecialEventRequest is the counterpart that formats one id into its path.
 */
#pragma once
// All special events the user can see.

#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetSpecialEventsRequest : public GetRequest<NWSpecialEventsData> {
public:
    GetSpecialEventsRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::SPECIAL_EVENT; }
};

}  // namespace Quorvel::Common::Networking::Requests
