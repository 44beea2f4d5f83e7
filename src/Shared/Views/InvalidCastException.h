#pragma once
// A view or template of another type than the one asked for.

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Views {

class InvalidCastException : public QuorvelException {
public:
    explicit InvalidCastException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Views
