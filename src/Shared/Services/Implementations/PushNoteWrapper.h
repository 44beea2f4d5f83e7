#pragma once
// PushNoteWrapper: the system's notification permission, process-wide. On a
// platform without a run-time permission (the desktop) notifications are
// always authorised and the system prompt counts as having appeared. Where
// the player must be asked, the prompt is requested once and marked in the
// preference "NativePromptAppeared"; the player's answer sets
// "NotificationPermissionGranted" or "NotificationPermissionDenied".

#include <memory>

#include "engine/core/Task.h"
#include "platform/push/INotificationPermission.h"

namespace Quorvel::Common::Services {

class PushNoteWrapper {
public:
    static constexpr const char* NATIVE_PROMPT_APPEARED = "NativePromptAppeared";
    static constexpr const char* PERMISSION_GRANTED = "NotificationPermissionGranted";
    static constexpr const char* PERMISSION_DENIED = "NotificationPermissionDenied";

    // Reads the platform's permission layer (the desktop's when none is given).
    static void Init(std::shared_ptr<Platform::INotificationPermission> permission = nullptr);

    Engine::Task<bool> HasNativePromptAppeared();
    Engine::Task<bool> IsAuthorized();
    Engine::Task<bool> IsDenied();
    Engine::Task<void> UpdateNotificationSettings();
    Engine::Task<void> RequestNativePrompt();

private:
    static Platform::INotificationPermission& Permission();
};

}  // namespace Quorvel::Common::Services
