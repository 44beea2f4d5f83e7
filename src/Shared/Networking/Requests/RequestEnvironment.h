#pragma once
// RequestEnvironment: the client facts that every request object reads when
// it is made or built.
//
// - The time-out of each attempt's web request, in seconds: the client info's
//   RequestTimeoutInSeconds (0 until its Init; a new request copies the value
//   of that moment).
// - Whether developer endpoints may be sent: only when the configured server
//   stack is known and is not PRODUCTION. Without a loaded configuration the
//   answer is no.

#include <functional>
#include <optional>

namespace Quorvel::Common::Networking::Requests {

class RequestEnvironment {
public:
    RequestEnvironment() = delete;

    static int RequestTimeoutInSeconds();
    static void SetRequestTimeoutInSeconds(int seconds);

    static bool DeveloperEndpointsAllowed();
    // Tests: answer for the stack without loading the configuration asset
    // (no value: read ApplicationConfig again).
    static void SetDeveloperEndpointsAllowedOverride(std::optional<bool> allowed);
};

}  // namespace Quorvel::Common::Networking::Requests
