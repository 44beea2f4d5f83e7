/*
 * Prefixes each text with its logger's name and passes it to the engine log at the matching level:
 * logger "A" and text "b" give "[A] b".
 */
#include "src/Shared/Sequencing/TaskLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Quorvel::Common::Sequencing::TaskLog {

void Info(std::string_view logger, std::string_view text) {
    // The text is an argument and not the format string, so braces in it are written as they
    // stand.
    Engine::Log::Info(fmt::format("[{}] {}", logger, text));
}

void Warn(std::string_view logger, std::string_view text) {
    Engine::Log::Warning(fmt::format("[{}] {}", logger, text));
}

void Error(std::string_view logger, std::string_view text) {
    Engine::Log::Error(fmt::format("[{}] {}", logger, text));
}

void Error(std::string_view logger, std::string_view text, const std::exception& ex) {
    // The engine log appends ": " and the exception's message.
    Engine::Log::Exception(ex, fmt::format("[{}] {}", logger, text));
}

}  // namespace Quorvel::Common::Sequencing::TaskLog
