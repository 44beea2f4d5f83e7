#pragma once
// A binding that cannot be made or a service that cannot be built.

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Services {

class ServiceLocatorException : public QuorvelException {
public:
    explicit ServiceLocatorException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Services
