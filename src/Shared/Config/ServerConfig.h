#pragma once
// The server stacks a build can talk to.

#include <optional>
#include <string>
#include <string_view>

namespace Quorvel::Common::Config {

enum class ServerConfig {
    PRODUCTION = 0,
    PROTO = 1,
    STAGING = 2,
    LATEST = 3,
    SANDBOX = 4,
    PERSONAL = 5,
    LOCAL = 6,
    STATIC = 7,
};

// "PRODUCTION" ... "STATIC"; a value outside the enum gives its number.
std::string ToString(ServerConfig config);
// Exact name or its number; nothing for anything else.
std::optional<ServerConfig> ParseServerConfig(std::string_view text);

}  // namespace Quorvel::Common::Config
