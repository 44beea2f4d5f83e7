#pragma once
// QuorvelClientInfo: the client facts that every request to the system's own
// server carries or checks: the two client-side versions (set at start-up),
// the two server-side versions (rewritten from each successful reply), the
// request time-out and the device id.
//
// Process-wide and main-thread only. Absent versions are std::nullopt.

#include <optional>
#include <string>

#include "engine/io/Preferences.h"
#include "engine/system/Application.h"
#include "src/Shared/ApplicationConfigData.h"

namespace Quorvel::Common {

class QuorvelClientInfo {
public:
    QuorvelClientInfo() = delete;

    static constexpr const char* DEVICE_ID_KEY = "deviceId";

    // The application version that the engine reports.
    static inline std::optional<std::string> CurrentClientVersion;
    // The lowest server version this client accepts (configuration).
    static inline std::optional<std::string> MinServerVersion;
    // The lowest client version the server accepts (last successful reply).
    static inline std::optional<std::string> MinClientVersion;
    // The server's own version (last successful reply).
    static inline std::optional<std::string> CurrentServerVersion;
    static inline int RequestTimeoutInSeconds = 0;

    static const std::string& DeviceId() { return deviceId; }
    // Start-up and tests only.
    static void SetDeviceId(std::string id) { deviceId = std::move(id); }

    // Runs once at start-up, before any request. The device id is the
    // preference "deviceId"; on the first run the device's unique id, which
    // is then stored there.
    static void Init(const ApplicationConfigData& configData) {
        CurrentClientVersion = Engine::Application::Version();
        MinServerVersion = configData.MinServerVersion;
        RequestTimeoutInSeconds = configData.SecondsRequestTimeout;
        std::string stored = Engine::Preferences::GetString(DEVICE_ID_KEY);
        if (stored.empty()) {
            stored = Engine::Application::DeviceUniqueIdentifier();
            Engine::Preferences::SetString(DEVICE_ID_KEY, stored);
        }
        deviceId = stored;
    }

private:
    static inline std::string deviceId;
};

}  // namespace Quorvel::Common
