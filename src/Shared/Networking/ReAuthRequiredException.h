#pragma once
// Thrown when the player must sign in again ("Please log in again.").

#include <exception>
#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Services {

class ReAuthRequiredException : public QuorvelException {
public:
    explicit ReAuthRequiredException(std::string message, std::exception_ptr inner = nullptr)
        : QuorvelException(std::move(message)), inner_(std::move(inner)) {}
    const std::exception_ptr& Inner() const { return inner_; }

private:
    std::exception_ptr inner_;
};

}  // namespace Quorvel::Common::Services
