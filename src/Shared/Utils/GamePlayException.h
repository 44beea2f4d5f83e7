#pragma once
// The exception of a running match: the match's error hook writes every error
// line without an exception to the exception log as one. Its subclasses name
// the failed server call, with the message "Status: {0}. Error: {1} - {2}"
// made by their creators.

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Utils {

class GamePlayException : public QuorvelException {
public:
    explicit GamePlayException(std::string message) : QuorvelException(std::move(message)) {}
};

}  // namespace Quorvel::Common::Utils
