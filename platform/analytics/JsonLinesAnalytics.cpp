/*
 * Turns each analytics event into one JSON line and appends it to a file that is opened and closed
 * again for every event. No handle or size is kept between calls: the size is read from the disk
 * each time, and a file that would grow past the limit is renamed first, so the line starts a new
 * one.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/io/Paths.h"

namespace Platform {

const char* ToString(AnalyticsResult result) {
    switch (result) {
        case AnalyticsResult::Ok:
            return "Ok";
        case AnalyticsResult::NotInitialized:
            return "NotInitialized";
        case AnalyticsResult::AnalyticsDisabled:
            return "AnalyticsDisabled";
        case AnalyticsResult::InvalidData:
            return "InvalidData";
        case AnalyticsResult::SizeLimitReached:
            return "SizeLimitReached";
        case AnalyticsResult::TooManyRequests:
            return "TooManyRequests";
        case AnalyticsResult::UnsupportedPlatform:
            return "UnsupportedPlatform";
    }
    return "Unknown";
}

// A limit of 0 means the default, not "no limit".
JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path, std::uintmax_t limitBytes)
    : path(std::move(path)), limit(limitBytes == 0 ? DefaultLimit : limitBytes) {}

std::filesystem::path JsonLinesAnalytics::DefaultPath() {
    return Engine::Paths::DataDir() / FileName;
}

AnalyticsResult JsonLinesAnalytics::CustomEvent(const std::string& name,
                                                const AnalyticsParameters& parameters) {
    if (name.empty()) return AnalyticsResult::InvalidData;
    boost::json::object params;
    for (const auto& entry : parameters) {
        // The visit assigns the value in its own type, so numbers and flags stay JSON numbers and
        // booleans instead of becoming text.
        std::visit([&](const auto& v) { params[entry.first] = v; }, entry.second);
    }
    boost::json::object line;
    line["time"] = Engine::DateTime::UtcNow().ToIso8601(true);
    line["name"] = name;
    line["parameters"] = std::move(params);
    const std::string text = boost::json::serialize(line) + "\n";

    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // With a limit of 100, 80 + 20 bytes still fit, while 90 + 20 cause a rename. A missing file
    // sets the error code and skips this; an empty one is never renamed, even for a line longer
    // than the limit.
    if (!ec && size > 0 && size + text.size() > limit) {
        std::filesystem::rename(path, std::filesystem::path(path.string() + ".1"), ec);
    }
    // The owner's only, as every file of the data folder.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return AnalyticsResult::NotInitialized;
    ::fchmod(fd, 0600);
    std::string_view rest = text;
    // A write may take only part of the text, so the loop goes on with the remainder and repeats a
    // call that a signal interrupted.
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return rest.empty() ? AnalyticsResult::Ok : AnalyticsResult::NotInitialized;
}

}  // namespace Platform
