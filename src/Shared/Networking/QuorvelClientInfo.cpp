/*
 * Fills and serves process-wide static state about this client. Init copies versions and timeout
 * from the application and the configuration, settles the device id and fetches the sign-in
 * service. The sign-in shortcuts all go through User, so they work only between Init and Reset.
 */
#include "src/Shared/Networking/QuorvelClientInfo.h"

#include <stdexcept>

#include "engine/io/Preferences.h"
#include "engine/system/Application.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common {

void QuorvelClientInfo::Init(const ApplicationConfigData& configData) {
    authService = Services::ServiceLocator::Get<Services::IAuthService>();
    CurrentClientVersion = Engine::Application::Version();
    MinServerVersion = configData.MinServerVersion;
    RequestTimeoutInSeconds = configData.SecondsRequestTimeout;
    // The stored id wins over the one the device reports: once the key exists, later starts reuse
    // it even if DeviceUniqueIdentifier would now answer differently.
    if (!Engine::Preferences::HasKey(DEVICE_ID_KEY)) {
        deviceId = Engine::Application::DeviceUniqueIdentifier();
        Engine::Preferences::SetString(DEVICE_ID_KEY, deviceId);
        // Written now, in order after the device id's own file, by the
        // background writer: the first start's frame does not wait for the disk.
        Engine::Preferences::SaveInBackground();
    } else {
        deviceId = Engine::Preferences::GetString(DEVICE_ID_KEY);
    }
}

// The reference is to the shared static string, so a later Init, SetDeviceId or Reset changes what
// the caller sees. It is empty until one of the first two has run.
const std::string& QuorvelClientInfo::DeviceId() {
    return deviceId;
}

Services::UserAuthData& QuorvelClientInfo::User() {
    // Turns a null service into a clear error for every shortcut below.
    if (!authService) throw std::logic_error("QuorvelClientInfo: Init has not run (no sign-in service)");
    return authService->User();
}

Services::UserAuthData::AuthType QuorvelClientInfo::AuthType() {
    return User().Type;
}
bool QuorvelClientInfo::IsUserSignedUp() {
    return User().IsSignedUp;
}
bool QuorvelClientInfo::IsUserConfirmed() {
    return User().IsConfirmed;
}
bool QuorvelClientInfo::IsUserAuthenticating() {
    return User().IsAuthenticating();
}
bool QuorvelClientInfo::IsUserAuthenticated() {
    return User().IsAuthenticated();
}
bool QuorvelClientInfo::IsUserRegistered() {
    return User().IsRegistered;
}

// Clears memory only. The id stored under DEVICE_ID_KEY stays, so the next Init reads it back.
void QuorvelClientInfo::Reset() {
    MinClientVersion.reset();
    CurrentClientVersion.reset();
    MinServerVersion.reset();
    CurrentServerVersion.reset();
    RequestTimeoutInSeconds = 0;
    deviceId.clear();
    authService.reset();
}

}  // namespace Quorvel::Common
