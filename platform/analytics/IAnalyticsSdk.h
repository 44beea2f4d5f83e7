#pragma once
// Analytics custom events: a name and a map of parameters, each a text, a
// whole number, a number or a flag. The result tells success from the kinds
// of failure; nothing is retried by the SDK.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Platform {

using AnalyticsValue = std::variant<std::string, std::int64_t, double, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

enum class AnalyticsResult {
    Ok,
    NotInitialized,
    AnalyticsDisabled,
    InvalidData,
    SizeLimitReached,
    TooManyRequests,
    UnsupportedPlatform,
};

const char* ToString(AnalyticsResult result);

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace Platform
