#pragma once
// The fatal errors that take the app out of its running state. A fatal request
// error carries one inside its NetworkException; start-up maps its own
// failures to one; the error page picks its text by it.

#include <string>

namespace Quorvel::Common {

enum class ApplicationError {
    None = 0,
    NetworkConnectionUnavailable = 1,
    ClientOutOfDate = 2,
    ServerOutOfDate = 3,
    TransientClient = 4,
    ServerError = 5,
    GeoFencingViolation = 6,
    LoginRequired = 7,
    UserSuspended = 8,
    Unknown = 9,
};

// The member name, or the number for a value that names no member.
inline std::string ToString(ApplicationError error) {
    switch (error) {
        case ApplicationError::None:
            return "None";
        case ApplicationError::NetworkConnectionUnavailable:
            return "NetworkConnectionUnavailable";
        case ApplicationError::ClientOutOfDate:
            return "ClientOutOfDate";
        case ApplicationError::ServerOutOfDate:
            return "ServerOutOfDate";
        case ApplicationError::TransientClient:
            return "TransientClient";
        case ApplicationError::ServerError:
            return "ServerError";
        case ApplicationError::GeoFencingViolation:
            return "GeoFencingViolation";
        case ApplicationError::LoginRequired:
            return "LoginRequired";
        case ApplicationError::UserSuspended:
            return "UserSuspended";
        case ApplicationError::Unknown:
            return "Unknown";
    }
    return std::to_string(static_cast<int>(error));
}

}  // namespace Quorvel::Common
