#pragma once
// Thrown by IAuthService::CheckAndRefreshTokens when the identity provider
// could not decide on a due refresh: no answer, a time-out, a 5xx, or an
// answer that cannot be used. The stored sign-in is kept: the player is still
// signed in, and only the request that asked fails. StatusCode() is the
// provider's status (0 when no answer came).

#include <exception>
#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Services {

class AuthUnavailableException : public QuorvelException {
public:
    AuthUnavailableException(std::string message, int statusCode, std::exception_ptr inner = nullptr)
        : QuorvelException(std::move(message)), statusCode_(statusCode), inner_(std::move(inner)) {}
    int StatusCode() const { return statusCode_; }
    const std::exception_ptr& Inner() const { return inner_; }

private:
    int statusCode_;
    std::exception_ptr inner_;
};

}  // namespace Quorvel::Common::Services
