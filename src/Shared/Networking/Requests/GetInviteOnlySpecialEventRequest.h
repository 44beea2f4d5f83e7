#pragma once
// An invite-only special event by its invite code. The value is one percent-encoded path
// segment of the path, computed once; it is also the one mock data key.

#include <optional>
#include <string>

#include "src/Shared/Networking/Records/NWSpecialEvent.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetInviteOnlySpecialEventRequest : public GetRequest<NWSpecialEvent> {
public:
    explicit GetInviteOnlySpecialEventRequest(const std::optional<std::string>& code)
        : path(ApiRequestCore::FormatPathSegment(QuorvelEndpoints::INVITE_ONLY_SPECIAL_EVENT, code)) {
        SetMockDataKeys(MakeMockKeys(code));
    }

protected:
    std::optional<std::string> Path() const override { return path; }

private:
    std::string path;
};

}  // namespace Quorvel::Common::Networking::Requests
