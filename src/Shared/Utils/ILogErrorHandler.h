#pragma once
// The process-wide hook told of every error line (Logger::ActiveLogErrorHandler).
// `message` is the whole line as written; `containedException` is true when
// the call carried an exception as its last argument.

#include <string>

namespace Quorvel::Common::Utils {

class ILogErrorHandler {
public:
    virtual ~ILogErrorHandler() = default;
    virtual void HandleLoggedError(const std::string& message, bool containedException) = 0;
};

}  // namespace Quorvel::Common::Utils
