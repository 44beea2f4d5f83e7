#pragma once
// Log lines of the task engine through the system Logger named `logger`:
// "[" + name + "] " + text.

#include <exception>
#include <string_view>

namespace Quorvel::Common::Sequencing::TaskLog {

void Info(std::string_view logger, std::string_view text);
void Warn(std::string_view logger, std::string_view text);
void Error(std::string_view logger, std::string_view text);
// An error line: text + ": " + the exception's message; the exception is
// uploaded to crash reporting.
void Error(std::string_view logger, std::string_view text, const std::exception& ex);

}  // namespace Quorvel::Common::Sequencing::TaskLog
