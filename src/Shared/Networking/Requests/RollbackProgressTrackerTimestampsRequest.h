/*
 * Copies the caller's data into the POST body and reads the reply as a user objectives record. The
 * marker base classes the request as a developer endpoint.
 */
#pragma once
// Developer endpoint: moves the goals' timestamps back.

#include "src/Shared/Networking/NWTestNoData.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class RollbackProgressTrackerTimestampsRequest : public PostRequest<NWUserObjectives, NWTestNoData>,
                                                 public virtual IDeveloperEndpointRequest {
public:
    explicit RollbackProgressTrackerTimestampsRequest(const NWTestNoData& data) {
        requestData = data;
        // The phone number is the one value the mock data is keyed by, so requests for different
        // numbers can be told apart.
        SetMockDataKeys(MakeMockKeys(data.PhoneNumber));
    }

protected:
    std::optional<std::string> Path() const override {
        return QuorvelEndpoints::TEST_PROGRESS_TRACKER_ROLLBACK_TIMESTAMPS;
    }
};

}  // namespace Quorvel::Common::Networking::Requests
