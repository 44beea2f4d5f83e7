/*
 * Reads goals and seasons together as one NWUserObjectives record from a fixed path; the request
 * takes no arguments, so a caller cannot ask for only one of them.
 */
#pragma once
// The user's goals and seasons.

#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetUserProgressTrackers : public GetRequest<NWUserObjectives> {
public:
    GetUserProgressTrackers() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::GET_PROGRESS_TRACKERS; }
};

}  // namespace Quorvel::Common::Networking::Requests
