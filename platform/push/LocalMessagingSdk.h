#pragma once
// LocalMessagingSdk: the desktop's push messaging. There is no push service
// on a desktop, so messages are handed in through a local hook: Inject (tests
// and tools) or a JSON file (the `--push FILE` option), read by
// LoadMessagesFile. Messages that come in before Connect wait and are
// delivered, in order, once it is called. A message with a title is also
// shown as a desktop notification unless it opened the app.
//
// The file holds one message object or an array of them:
//   {"data": {"class": "AsyncGame", "type": "YourTurn", "sessionId": "s1"},
//    "opened": true, "title": "Your turn", "body": "Ann played."}
//
// The token is "desktop-" followed by the device's id: stable for the data
// folder, reported once on Connect.

#include <deque>
#include <memory>
#include <string>

#include "platform/push/IMessagingSdk.h"

namespace Platform {

class LocalMessagingSdk final : public IMessagingSdk {
public:
    LocalMessagingSdk();
    // The process's instance, used by the client's push service.
    static std::shared_ptr<LocalMessagingSdk> Shared();

    void Connect() override;
    Engine::Task<std::string> GetTokenAsync() override;

    void Inject(PushMessage message);
    // Parses the messages of a file (see above) and injects them; throws
    // std::runtime_error naming the file when it cannot be read or parsed.
    void LoadMessagesFile(const std::string& path);
    static std::vector<PushMessage> ParseMessages(const std::string& jsonText);

    std::size_t PendingCount() const { return pending.size(); }

private:
    void ScheduleDelivery();
    std::string Token() const;

    bool connected = false;
    bool deliveryScheduled = false;
    std::deque<PushMessage> pending;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Platform
