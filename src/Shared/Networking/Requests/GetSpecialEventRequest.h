#pragma once
// One special event by id. The value is one percent-encoded path
// segment of the path, computed once; it is also the one mock data key.

#include <optional>
#include <string>

#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetSpecialEventRequest : public GetRequest<NWSpecialEvent> {
public:
    explicit GetSpecialEventRequest(const std::optional<std::string>& id)
        : path(ApiRequestCore::FormatPathSegment(QuorvelEndpoints::SPECIAL_EVENT_FORMAT, id)) {
        SetMockDataKeys(MakeMockKeys(id));
    }

protected:
    std::optional<std::string> Path() const override { return path; }

private:
    std::string path;
};

}  // namespace Quorvel::Common::Networking::Requests
