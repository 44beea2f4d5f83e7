#include "src/Shared/Sequencing/TaskLog.h"

#include <string>

#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Sequencing::TaskLog {
namespace {
Utils::Logger Named(std::string_view logger) {
    return Utils::Logger(std::string(logger));
}
}  // namespace

// The texts go in as arguments, so braces in them are never read as a format.
void Info(std::string_view logger, std::string_view text) {
    Named(logger).Info("{0}", text);
}

void Warn(std::string_view logger, std::string_view text) {
    Named(logger).Warn("{0}", text);
}

void Error(std::string_view logger, std::string_view text) {
    Named(logger).Error("{0}", text);
}

void Error(std::string_view logger, std::string_view text, const std::exception& ex) {
    Named(logger).Error("{0}: ", text, ex);
}

}  // namespace Quorvel::Common::Sequencing::TaskLog
