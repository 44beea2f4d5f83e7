#pragma once
// FirebaseCloudMessagingManager: push notes through the messaging service
// (Platform::IMessagingSdk). It registers the device's token with the server,
// counts messages through the metric service and turns a message about an
// asynchronous game into a match-up deep link. The permission questions go
// to PushNoteWrapper.
//
// A message's data: "class" (a NotificationClass name; a message without it
// is ignored), "type" (a NotificationType name, sent as the metric's event
// id), "id" (ReceivedMetric: counted once per process) and "sessionId"
// (AsyncGame: the play session to open). Names are matched exactly; a message
// whose values do not parse is dropped with an error line.
//
// Init subscribes once however often it is called, so every message is
// handled once. The system prompt is asked for at most once per
// TryShowNativePrompt (a permission granted before the prompt leaves nothing
// to ask). Session ids and tokens are never written to the log.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Event.h"
#include "platform/push/IMessagingSdk.h"
#include "src/Shared/Services/DeepLinkService.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/Implementations/PushNoteWrapper.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class FirebaseCloudMessagingManager final : public IPushNoteService {
public:
    static constexpr const char* PUSH_NOTE_HERO = "Push-Note-Hero";

    FirebaseCloudMessagingManager(std::shared_ptr<DeepLinkService> deepLinkService,
                                  std::shared_ptr<IMetricService> metricService,
                                  std::shared_ptr<IAssetService> assetService,
                                  std::shared_ptr<Platform::IMessagingSdk> messaging);

    Engine::Task<bool> HasNativePromptAppeared() override { return wrapper.HasNativePromptAppeared(); }
    Engine::Task<bool> IsAuthorized() override { return wrapper.IsAuthorized(); }
    Engine::Task<bool> IsDenied() override { return wrapper.IsDenied(); }
    void Init() override;
    Engine::Task<bool> TryShowPushPrompt(std::string title, std::string body) override;
    Engine::Task<void> TryShowNativePrompt() override;
    void RetrieveToken() override;
    Engine::Task<void> UpdateNotificationSettings() override { return wrapper.UpdateNotificationSettings(); }
    Engine::Task<void> RequestNativePrompt() override { return wrapper.RequestNativePrompt(); }

    void HandlePushNoteData(const std::map<std::string, std::string>& data, bool isOpened);
    const std::string& PushNoteToken() const { return pushNoteToken; }

private:
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Platform::PushMessage& message);
    Engine::Task<void> RegisterToken(std::string token);
    Engine::Task<void> SendTokenWithUser();

    std::string pushNoteToken;
    std::set<std::string> dataPushNoteSet;
    PushNoteWrapper wrapper;
    std::shared_ptr<DeepLinkService> deepLinkService;
    std::shared_ptr<IMetricService> metricService;
    std::shared_ptr<IAssetService> assetService;
    std::shared_ptr<Platform::IMessagingSdk> messaging;
    Engine::Subscription tokenSubscription;
    Engine::Subscription messageSubscription;
    Utils::Logger logger = Utils::Logger::GetLogger<FirebaseCloudMessagingManager>();
};

}  // namespace Quorvel::Common::Services
