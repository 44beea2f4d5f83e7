#pragma once
// Thrown when a developer endpoint (one that sets server state directly) is
// about to be built for a production stack, or before the configured stack is
// known: such a request never leaves the client there.

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Networking::Requests {

class DeveloperEndpointException : public QuorvelException {
public:
    explicit DeveloperEndpointException(const std::string& requestName)
        : QuorvelException(requestName + " is a developer endpoint and is not sent to the production stack") {
    }
};

}  // namespace Quorvel::Common::Networking::Requests
