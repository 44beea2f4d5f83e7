#pragma once
// A call that is not valid in the object's current state.

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

class InvalidOperationException : public QuorvelException {
public:
    explicit InvalidOperationException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
