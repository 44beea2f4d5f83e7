#pragma once
// IPushNoteService: push notifications: the device's registration with the
// server, incoming messages (counted as metrics, match-up messages turned
// into deep links) and the notification permission with its in-app offer.

#include <string>

#include "engine/core/Task.h"

namespace Quorvel::Common::Services {

class IPushNoteService {
public:
    virtual ~IPushNoteService() = default;
    virtual Engine::Task<bool> HasNativePromptAppeared() = 0;
    virtual Engine::Task<bool> IsAuthorized() = 0;
    virtual Engine::Task<bool> IsDenied() = 0;
    // Subscribes to the messaging service's token and message events.
    virtual void Init() = 0;
    // The in-app offer; true when the player accepted (or the system prompt
    // already appeared).
    virtual Engine::Task<bool> TryShowPushPrompt(std::string title, std::string body) = 0;
    virtual Engine::Task<void> TryShowNativePrompt() = 0;
    // Returns at once; fetches the device's push token in the background and
    // sends it with the user record.
    virtual void RetrieveToken() = 0;
    virtual Engine::Task<void> UpdateNotificationSettings() = 0;
    virtual Engine::Task<void> RequestNativePrompt() = 0;
};

}  // namespace Quorvel::Common::Services
