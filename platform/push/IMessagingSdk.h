#pragma once
// Push messaging as the push service sees it: the device's registration
// token, the messages that arrive, and the request for the current token.
// Events are raised on the main thread.

#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace Platform {

struct PushMessage {
    // The message's data keys and values; empty for a message without data.
    std::map<std::string, std::string> data;
    // Whether the player opened the app by tapping the notification.
    bool notificationOpened = false;
    // The notification shown to the player, when the message has one.
    std::string title;
    std::string body;
};

class IMessagingSdk {
public:
    virtual ~IMessagingSdk() = default;
    Engine::Event<const std::string&> TokenReceived;
    Engine::Event<const PushMessage&> MessageReceived;
    // Starts delivery: the token is reported and waiting messages arrive from
    // the next frame on. Called once the service is subscribed.
    virtual void Connect() = 0;
    virtual Engine::Task<std::string> GetTokenAsync() = 0;
};

}  // namespace Platform
