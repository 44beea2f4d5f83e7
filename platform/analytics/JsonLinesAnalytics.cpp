#include "platform/analytics/JsonLinesAnalytics.h"

#include <boost/json.hpp>
#include <chrono>
#include <fstream>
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
        std::visit([&](const auto& v) { params[entry.first] = v; }, entry.second);
    }
    boost::json::object line;
    line["time"] = Engine::DateTime::UtcNow().ToIso8601(true);
    line["name"] = name;
    line["parameters"] = std::move(params);
    const std::string text = boost::json::serialize(line) + "\n";

    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0 && size + text.size() > limit) {
        std::filesystem::rename(path, std::filesystem::path(path.string() + ".1"), ec);
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out) return AnalyticsResult::NotInitialized;
    out << text;
    out.flush();
    return out ? AnalyticsResult::Ok : AnalyticsResult::NotInitialized;
}

}  // namespace Platform
