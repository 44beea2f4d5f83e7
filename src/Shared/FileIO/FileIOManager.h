#pragma once
// FileIOManager: the app-data backup file "AppStartupBackup.json" in the
// persistent data folder, its built-in fallback "AppConfig/AppStartupBackup",
// and the stack's settings asset.

#include <optional>
#include <string>

#include "src/Shared/ApplicationConfigData.h"

namespace Quorvel::Common::FileIO {

class FileIOManager {
public:
    static constexpr const char* SERVER_CONFIG_LOCATION = "AppConfig/Current/ConfigData";

    // The settings asset of the current stack; no value when it is missing
    // or unreadable (logged).
    static std::optional<ApplicationConfigData> LoadServerConfigData(
        const std::string& location = SERVER_CONFIG_LOCATION);
};

}  // namespace Quorvel::Common::FileIO
