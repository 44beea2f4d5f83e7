#include "src/Shared/Networking/Requests/RequestEnvironment.h"

#include "src/Shared/Config/ApplicationConfig.h"

namespace Quorvel::Common::Networking::Requests {

namespace {
int requestTimeoutInSeconds = 0;
std::optional<bool> developerOverride;
}  // namespace

int RequestEnvironment::RequestTimeoutInSeconds() {
    return requestTimeoutInSeconds;
}

void RequestEnvironment::SetRequestTimeoutInSeconds(int seconds) {
    requestTimeoutInSeconds = seconds;
}

bool RequestEnvironment::DeveloperEndpointsAllowed() {
    if (developerOverride) return *developerOverride;
    const Config::ApplicationConfig* config = Config::ApplicationConfig::Instance();
    return config && config->GetServerConfig() != Config::ServerConfig::PRODUCTION;
}

void RequestEnvironment::SetDeveloperEndpointsAllowedOverride(std::optional<bool> allowed) {
    developerOverride = allowed;
}

}  // namespace Quorvel::Common::Networking::Requests
