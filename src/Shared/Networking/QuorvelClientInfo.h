#pragma once
// QuorvelClientInfo: facts about this client that every request needs: the
// device id, the client and server versions, the request timeout, and
// shortcuts to the current sign-in state. Init fills it once per process; the
// API client rewrites the server-reported versions from every reply.

#include <memory>
#include <optional>
#include <string>

#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Networking/UserAuthData.h"

namespace Quorvel::Common::Services {
class IAuthService;
}

namespace Quorvel::Common {

class QuorvelClientInfo {
public:
    QuorvelClientInfo() = delete;

    static constexpr const char* DEVICE_ID_KEY = "deviceId";

    static inline std::optional<std::string> MinClientVersion;
    static inline std::optional<std::string> CurrentClientVersion;
    static inline std::optional<std::string> MinServerVersion;
    static inline std::optional<std::string> CurrentServerVersion;
    static inline int RequestTimeoutInSeconds = 0;

    static void Init(const ApplicationConfigData& configData);
    static const std::string& DeviceId();
    // Start-up and tests only.
    static void SetDeviceId(std::string id) { deviceId = std::move(id); }

    // The current sign-in state; Init must have run.
    static Services::UserAuthData::AuthType AuthType();
    static bool IsUserSignedUp();
    static bool IsUserConfirmed();
    static bool IsUserAuthenticating();
    static bool IsUserAuthenticated();
    static bool IsUserRegistered();

    // Tests: forget everything.
    static void Reset();

private:
    static Services::UserAuthData& User();
    static inline std::string deviceId;
    static inline std::shared_ptr<Services::IAuthService> authService;
};

}  // namespace Quorvel::Common
