#pragma once
// A failed call of the identity provider, in one of two kinds:
//   Refused      the provider answered and said no (a 4xx answer naming an
//                error type: a wrong code, a revoked or expired refresh
//                token, an unknown user ...);
//   Unavailable  the provider could not decide: no answer, a time-out, a 5xx,
//                throttling, or an answer that cannot be read.
// Type() is the provider's error type without its namespace
// ("NotAuthorizedException"), or empty when it named none.

#include <stdexcept>
#include <string>

namespace Platform::Identity {

class UserPoolException : public std::runtime_error {
public:
    enum class Kind { Refused, Unavailable };

    UserPoolException(Kind kind, std::string type, std::string message, int statusCode)
        : std::runtime_error(std::move(message)),
          kind_(kind),
          type_(std::move(type)),
          statusCode_(statusCode) {}

    Kind GetKind() const { return kind_; }
    bool IsRefusal() const { return kind_ == Kind::Refused; }
    const std::string& Type() const { return type_; }
    // The answer's HTTP status; 0 when none came.
    int StatusCode() const { return statusCode_; }

private:
    Kind kind_;
    std::string type_;
    int statusCode_;
};

}  // namespace Platform::Identity
