#pragma once
// ApplicationConfig: which server stack this build talks to, the settings of
// that stack (ApplicationConfigData), and the verbose-logging switch.
//
// The asset "AppConfig/ApplicationConfig" is a JSON object
// {"currentConfig": "<ServerConfig name>", "isVerboseLoggingEnabled": false};
// the stack's settings are the asset "AppConfig/Current/ConfigData". On the
// desktop, `quorvel --stack NAME` picks another stack before Init; its
// settings are then read from "AppConfig/" + GetConfigFilePath(stack).

#include <memory>
#include <optional>
#include <string>

#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Config/ServerConfig.h"

namespace Quorvel::Common::Config {

class ApplicationConfig {
public:
    static constexpr const char* VERBOSE_LOGGING_KEY = "VERBOSE_LOGGING";

    // Loads the asset once (later calls do nothing) and reads the
    // verbose-logging preference. A missing asset leaves Instance() null.
    static void Init();
    static ApplicationConfig* Instance();
    // The stack chosen on the command line, applied by Init (desktop only).
    static void SetStackOverride(std::optional<ServerConfig> stack);
    // Tests: forget the loaded instance.
    static void ResetForTests();

    const std::optional<ApplicationConfigData>& Data() const { return data; }
    ServerConfig GetServerConfig() const { return currentConfig; }
    bool IsVerboseLoggingEnabled() const { return isVerboseLoggingEnabled; }
    void SetIsVerboseLoggingEnabled(bool enabled);

    // data = the stack's settings asset; no value when it is missing.
    void LoadCurrentData();
    void ChangeServerConfig(ServerConfig config) { currentConfig = config; }
    static std::string GetConfigFilePath(ServerConfig serverConfig);

    static constexpr const char* SERVER_CONFIG_LOCATION = "AppConfig/Current/ConfigData";
    // The settings asset at location; no value when it is missing or
    // unreadable (logged).
    static std::optional<ApplicationConfigData> LoadServerConfigData(
        const std::string& location = SERVER_CONFIG_LOCATION);

    ServerConfig currentConfig = ServerConfig::PRODUCTION;
    std::optional<ApplicationConfigData> data;
    bool isVerboseLoggingEnabled = false;
    bool stackOverridden = false;

private:
    static std::unique_ptr<ApplicationConfig>& instance();
};

}  // namespace Quorvel::Common::Config
