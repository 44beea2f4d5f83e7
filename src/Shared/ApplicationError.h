#pragma once
// The fatal errors that take the app out of its running state. The error page
// picks its text by this value; the global state keeps the last one.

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

}  // namespace Quorvel::Common
