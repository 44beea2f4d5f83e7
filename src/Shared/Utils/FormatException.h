#pragma once
// Raised by Format when a format text is ill-formed or does not fit its
// arguments (an unmatched brace, a placeholder without an argument, a format
// specifier the value's type does not know).

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

class FormatException : public QuorvelException {
public:
    explicit FormatException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
