#pragma once

#include <string>

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common {

// A scene load that failed.
class NavException : public QuorvelException {
public:
    explicit NavException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common
