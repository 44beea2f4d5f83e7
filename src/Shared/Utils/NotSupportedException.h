#pragma once
// A call for something the system does not support.

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

class NotSupportedException : public QuorvelException {
public:
    explicit NotSupportedException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
