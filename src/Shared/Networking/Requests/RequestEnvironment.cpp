/*
 * Answers the requests' questions about time-out and developer endpoints: the time-out is kept in
 * the client info, while the developer answer comes from a file-local override first and the
 * application configuration second.
 */
#include "src/Shared/Networking/Requests/RequestEnvironment.h"

#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"

namespace Quorvel::Common::Networking::Requests {

namespace {
std::optional<bool> developerOverride;
}  // namespace

int RequestEnvironment::RequestTimeoutInSeconds() {
    return QuorvelClientInfo::RequestTimeoutInSeconds;
}

void RequestEnvironment::SetRequestTimeoutInSeconds(int seconds) {
    QuorvelClientInfo::RequestTimeoutInSeconds = seconds;
}

bool RequestEnvironment::DeveloperEndpointsAllowed() {
    // Tests whether an override is present, not what it holds: one holding false refuses developer
    // endpoints even on a non-production stack.
    if (developerOverride) return *developerOverride;
    const Config::ApplicationConfig* config = Config::ApplicationConfig::Instance();
    return config && config->GetServerConfig() != Config::ServerConfig::PRODUCTION;
}

void RequestEnvironment::SetDeveloperEndpointsAllowedOverride(std::optional<bool> allowed) {
    developerOverride = allowed;
}

}  // namespace Quorvel::Common::Networking::Requests
