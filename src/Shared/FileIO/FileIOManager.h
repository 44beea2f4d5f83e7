#pragma once
// FileIOManager: the app-data backup file.
//
// The backup "AppStartupBackup.json" in the persistent data folder holds the
// last valid app data from the server as {"data": <NWAppData>} in UTF-8; the
// asset "AppConfig/AppStartupBackup" (same format) stands in when the file is
// missing or unusable. Reading never fails (an empty record at worst);
// writing replaces the file atomically (a temporary file renamed over it), so
// a crash mid-write leaves the old file whole.

#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWAppData.h"

namespace Quorvel::Common::FileIO {

class FileIOManager {
public:
    static constexpr const char* CACHED_APP_CONFIG_FILE_NAME = "AppStartupBackup.json";

    // Fixes the file path and the built-in copy's location.
    static void Init();
    static const std::string& CACHED_APP_CONFIG_FILE();
    static const std::string& BACKUP_CONFIG_LOCATION();

    // The stored copy: the file, else the built-in copy, else an empty record.
    static Engine::Task<Networking::NWAppData> ReadDefaultAppConfigAsync();
    // Writes the file; failures are logged, never reported to the caller.
    static Engine::Task<void> WriteDefaultAppConfig(Networking::NWAppData newConfigData);
    static bool IsEmptyData(const std::optional<std::string>& data) { return !data || data->empty(); }
};

}  // namespace Quorvel::Common::FileIO
