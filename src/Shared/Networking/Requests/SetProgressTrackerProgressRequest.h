/*
 * Copies the caller's progress record into the POST body and reads the reply as a user objectives
 * record. The marker base classes the request as a developer endpoint.
 */
#pragma once
// Developer endpoint: sets a goal's progress.

#include "src/Shared/Networking/Records/NWSetProgressTrackerProgress.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SetProgressTrackerProgressRequest : public PostRequest<NWUserObjectives, NWSetProgressTrackerProgress>,
                                          public virtual IDeveloperEndpointRequest {
public:
    explicit SetProgressTrackerProgressRequest(const NWSetProgressTrackerProgress& progressData) {
        requestData = progressData;
        // Mock data is keyed by user and tracker together; the record's other contents are not
        // part of the key, so a different progress value does not select another reply.
        SetMockDataKeys(MakeMockKeys(progressData.PhoneNumber, progressData.TrackerId));
    }

protected:
    std::optional<std::string> Path() const override {
        return QuorvelEndpoints::TEST_PROGRESS_TRACKER_PROGRESS;
    }
};

}  // namespace Quorvel::Common::Networking::Requests
