#pragma once
// Log lines of the task engine, written as a named logger writes them:
// "[" + name + "] " + text. They go to the engine log.
// FIXME: switch to the system Logger once it is in; the text stays the same.

#include <exception>
#include <string_view>

namespace Quorvel::Common::Sequencing::TaskLog {

void Info(std::string_view logger, std::string_view text);
void Warn(std::string_view logger, std::string_view text);
void Error(std::string_view logger, std::string_view text);
// An error line: text + ": " + the exception's message, carrying the
// exception (crash reporting reads it).
void Error(std::string_view logger, std::string_view text, const std::exception& ex);

}  // namespace Quorvel::Common::Sequencing::TaskLog
