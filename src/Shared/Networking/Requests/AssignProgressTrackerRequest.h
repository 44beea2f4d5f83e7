/*
 * Posts a progress value for one tracker and phone; the constructor fills body and mock keys, and
 * Path() names a developer endpoint.
 */
#pragma once
// Developer endpoint: assigns a goal to a user.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class AssignProgressTrackerRequest : public PostRequest<NullNetworkObject, NWSetProgressTrackerProgress>,
                                     public virtual IDeveloperEndpointRequest {
public:
    AssignProgressTrackerRequest(std::optional<std::string> phone, std::int32_t trackerId,
                                 std::int32_t progress) {
        // The record takes the tracker id, then the progress; both are std::int32_t, so swapping
        // them would still compile.
        requestData = NWSetProgressTrackerProgress(trackerId, progress, phone);
        // Progress is no part of the keys.
        SetMockDataKeys(MakeMockKeys(phone, trackerId));
    }

protected:
    std::optional<std::string> Path() const override {
        return QuorvelEndpoints::TEST_ASSIGN_PROGRESS_TRACKER;
    }
};

}  // namespace Quorvel::Common::Networking::Requests
