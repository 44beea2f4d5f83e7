#pragma once
// A canned value handed to a request is not of the kind its reply is read from.

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Networking::Requests {

class InvalidCastException : public QuorvelException {
public:
    explicit InvalidCastException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Networking::Requests
