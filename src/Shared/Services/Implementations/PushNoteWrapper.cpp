/*
 * Answers permission questions from one shared permission object and records in the preferences
 * that the player was asked. When no run-time permission is needed, the queries return fixed
 * answers and nothing is requested or stored.
 */
#include "src/Shared/Services/Implementations/PushNoteWrapper.h"

#include "engine/io/Preferences.h"

namespace Quorvel::Common::Services {

namespace {
std::shared_ptr<Platform::INotificationPermission>& Current() {
    // Created on first use, so callers do not depend on the order in which statics are
    // initialised.
    static std::shared_ptr<Platform::INotificationPermission> permission;
    return permission;
}
}  // namespace

void PushNoteWrapper::Init(std::shared_ptr<Platform::INotificationPermission> permission) {
    Current() =
        permission ? std::move(permission) : std::make_shared<Platform::DesktopNotificationPermission>();
}

Platform::INotificationPermission& PushNoteWrapper::Permission() {
    // A call before Init gets the desktop permission; a later Init replaces it.
    if (!Current()) Init();
    return *Current();
}

Engine::Task<bool> PushNoteWrapper::HasNativePromptAppeared() {
    if (!Permission().NeedsRuntimePermission()) co_return true;
    co_return Engine::Preferences::GetInt(NATIVE_PROMPT_APPEARED, 0) == 1;
}

Engine::Task<bool> PushNoteWrapper::IsAuthorized() {
    if (!Permission().NeedsRuntimePermission()) co_return true;
    co_return Permission().IsGranted();
}

Engine::Task<bool> PushNoteWrapper::IsDenied() {
    if (!Permission().NeedsRuntimePermission()) co_return false;
    // This is merely "not granted", so a player who was never asked also counts as denied.
    co_return !Permission().IsGranted();
}

Engine::Task<void> PushNoteWrapper::UpdateNotificationSettings() {
    co_return;
}

Engine::Task<void> PushNoteWrapper::RequestNativePrompt() {
    auto& permission = Permission();
    if (!permission.NeedsRuntimePermission() || permission.IsGranted()) co_return;
    permission.Request([](bool granted) {
        Engine::Preferences::SetInt(granted ? PERMISSION_GRANTED : PERMISSION_DENIED, 1);
    });
    // Set once the request is made, whatever the answer. An already granted permission returns
    // earlier and leaves no mark.
    Engine::Preferences::SetInt(NATIVE_PROMPT_APPEARED, 1);
}

}  // namespace Quorvel::Common::Services
