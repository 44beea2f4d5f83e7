/*
 * Converts server stacks to text and back through one table of names, with plain numbers as the
 * fallback in both directions.
 */
#include "src/Shared/Config/ServerConfig.h"

#include <array>
#include <charconv>

namespace Quorvel::Common::Config {
namespace {
// The order must match the enum's values, because both functions use the position as the value.
constexpr std::array<std::string_view, 8> kNames = {"PRODUCTION", "PROTO",    "STAGING", "LATEST",
                                                    "SANDBOX",    "PERSONAL", "LOCAL",   "STATIC"};
}

std::string ToString(ServerConfig config) {
    auto i = static_cast<int>(config);
    if (i >= 0 && i < static_cast<int>(kNames.size()))
        return std::string(kNames[static_cast<std::size_t>(i)]);
    return std::to_string(i);
}

std::optional<ServerConfig> ParseServerConfig(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) return static_cast<ServerConfig>(i);
    }
    int n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number: "3" gives LATEST, "3x" gives nothing, and "12" gives a
    // value without a name.
    if (ec == std::errc() && p == text.data() + text.size() && !text.empty())
        return static_cast<ServerConfig>(n);
    return std::nullopt;
}

}  // namespace Quorvel::Common::Config
