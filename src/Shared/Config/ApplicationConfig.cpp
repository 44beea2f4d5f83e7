/*
 * Holds the single process-wide configuration and loads it in two stages. Init parses the main
 * asset, applies a stack override if there is one, and publishes the instance only when it is
 * complete. LoadCurrentData then fills in the settings of the stack. SetStackOverride has to run
 * before Init, since a loaded instance does not look at the override again.
 */
#include "src/Shared/Config/ApplicationConfig.h"

#include <boost/json.hpp>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Config {
namespace {
std::optional<ServerConfig>& StackOverride() {
    static std::optional<ServerConfig> s;
    return s;
}

// The settings asset was read by the file manager once: its log lines keep
// that name.
const Utils::Logger& Log() {
    static const Utils::Logger logger(std::string("Quorvel.Common.FileIOManager"));
    return logger;
}
}  // namespace

std::optional<ApplicationConfigData> ApplicationConfig::LoadServerConfigData(const std::string& location) {
    auto text = Engine::Resources::LoadText(location);
    if (!text) return std::nullopt;
    try {
        // Parse errors become an empty result here, so a malformed asset leaves LoadCurrentData
        // without data instead of throwing through it.
        return ApplicationConfigData::FromJsonText(*text);
    } catch (const std::exception& e) {
        Log().Error("The settings asset {0} cannot be read: ", location, e);
        return std::nullopt;
    }
}

std::unique_ptr<ApplicationConfig>& ApplicationConfig::instance() {
    static std::unique_ptr<ApplicationConfig> i;
    return i;
}

void ApplicationConfig::Init() {
    auto& inst = instance();
    // A failed attempt leaves the instance null, so a later call tries again; only a successful
    // load makes further calls do nothing.
    if (inst) return;
    auto text = Engine::Resources::LoadText("AppConfig/ApplicationConfig");
    if (!text) {
        Engine::Log::Error("The configuration asset AppConfig/ApplicationConfig is missing");
        return;
    }
    auto config = std::make_unique<ApplicationConfig>();
    boost::system::error_code ec;
    auto v = boost::json::parse(*text, ec);
    if (ec || !v.is_object()) {
        Engine::Log::Error("The configuration asset AppConfig/ApplicationConfig is not a JSON object");
        return;
    }
    const auto& o = v.as_object();
    if (auto* c = o.if_contains("currentConfig"); c && c->is_string()) {
        // An unknown name falls back to PRODUCTION, the same value the field keeps when the key is
        // absent or not a string.
        config->currentConfig =
            ParseServerConfig(std::string(c->as_string())).value_or(ServerConfig::PRODUCTION);
    }
    // Applied after the asset so that the override wins. The flag also tells LoadCurrentData to
    // read that stack's own settings file.
    if (StackOverride()) {
        config->currentConfig = *StackOverride();
        config->stackOverridden = true;
    }
    config->isVerboseLoggingEnabled = Engine::Preferences::GetInt(VERBOSE_LOGGING_KEY, 0) > 0;
    inst = std::move(config);
}

ApplicationConfig* ApplicationConfig::Instance() {
    return instance().get();
}

void ApplicationConfig::SetStackOverride(std::optional<ServerConfig> stack) {
    StackOverride() = stack;
}

void ApplicationConfig::ResetForTests() {
    instance().reset();
    StackOverride().reset();
}

void ApplicationConfig::SetIsVerboseLoggingEnabled(bool enabled) {
    // An unchanged value returns early and writes no preference.
    if (enabled == isVerboseLoggingEnabled) return;
    isVerboseLoggingEnabled = enabled;
    Engine::Preferences::SetInt(VERBOSE_LOGGING_KEY, enabled ? 1 : 0);
}

void ApplicationConfig::LoadCurrentData() {
    if (stackOverridden) {
        // For STAGING this reads "AppConfig/staging/ConfigData-staging". Without an override the
        // fixed default location is read whatever currentConfig holds, so ChangeServerConfig alone
        // does not change which asset is loaded.
        data = LoadServerConfigData("AppConfig/" + GetConfigFilePath(currentConfig));
    } else {
        data = LoadServerConfigData();
    }
    // Developer setting: point the stack at another host (the local game
    // server on a port chosen at run time, in end-to-end tests).
    if (const char* host = std::getenv("QUORVEL_SERVER_HOST_URL"); data && host && *host) {
        // Reached only when settings were loaded and the variable is not empty, so an empty
        // variable leaves the asset's host in place.
        data->ServerHostUrl = host;
    }
}

std::string ApplicationConfig::GetConfigFilePath(ServerConfig serverConfig) {
    switch (serverConfig) {
        case ServerConfig::PROTO:
            return "proto/ConfigData-proto";
        case ServerConfig::STAGING:
            return "staging/ConfigData-staging";
        case ServerConfig::LATEST:
            return "latest/ConfigData-latest";
        case ServerConfig::SANDBOX:
            return "sandbox/ConfigData-sandbox";
        case ServerConfig::PERSONAL:
            return "personal/ConfigData-personal";
        case ServerConfig::LOCAL:
            return "local/ConfigData-local";
        case ServerConfig::STATIC:
            return "static/ConfigData-static";
        default:
            // PRODUCTION ends up here, and so does a number outside the enum, which
            // ParseServerConfig accepts.
            return "production/ConfigData-production";
    }
}

}  // namespace Quorvel::Common::Config
