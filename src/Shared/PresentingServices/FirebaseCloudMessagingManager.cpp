/*
 * Links the messaging SDK to the app's own services: device tokens go out through the bound
 * request pipeline, and push messages become metrics and matchup deep links. Tokens take two
 * paths: one the SDK delivers is registered for the device, while RetrieveToken asks for it and
 * writes it into the user record. Init must run before deliveries reach this object, and an
 * accepted offer in TryShowPushPrompt calls it. The system's permission prompt is a separate step,
 * TryShowNativePrompt. Failed requests and malformed messages are logged and go no further.
 */
#include "src/Shared/PresentingServices/FirebaseCloudMessagingManager.h"

#include <stdexcept>

#include "engine/ui/RectTransform.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/NWPushNoteToken.h"
#include "src/Shared/Networking/Requests/SetDevicePushTokenRequest.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/MatchupDeepLink.h"
#include "src/Shared/Services/NotificationClass.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Services {

namespace {
// Looked up at each use, inside the callers' try blocks, so a missing binding ends as a logged
// error.
std::shared_ptr<Networking::INetworkApi> Api() {
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::runtime_error("no request pipeline is bound");
    return api;
}
// The reference points into `data` and is valid only while that map lives. An empty value counts
// as present.
const std::string& Required(const std::map<std::string, std::string>& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end()) throw std::invalid_argument(std::string("the push note has no \"") + key + "\"");
    return it->second;
}
}  // namespace

FirebaseCloudMessagingManager::FirebaseCloudMessagingManager(
    std::shared_ptr<DeepLinkService> deepLinkService, std::shared_ptr<IMetricService> metricService,
    std::shared_ptr<IAssetService> assetService, std::shared_ptr<Platform::IMessagingSdk> messaging)
    : deepLinkService(std::move(deepLinkService)),
      metricService(std::move(metricService)),
      assetService(std::move(assetService)),
      messaging(std::move(messaging)) {}

void FirebaseCloudMessagingManager::Init() {
    if (!messaging) return;
    // Once only: Init runs at start-up and again on every accepted offer.
    if (!tokenSubscription) {
        // Both handlers are attached before Connect, so a token or message that arrives while
        // connecting finds its handler. They hold a bare `this` and must not be called once this
        // object is gone.
        tokenSubscription =
            messaging->TokenReceived.Add([this](const std::string& t) { OnTokenReceived(t); });
    }
    if (!messageSubscription) {
        messageSubscription =
            messaging->MessageReceived.Add([this](const Platform::PushMessage& m) { OnMessageReceived(m); });
    }
    messaging->Connect();
}

// The token is kept before the request starts, so a failed registration doesn't lose it. The
// callback doesn't wait for the answer.
void FirebaseCloudMessagingManager::OnTokenReceived(const std::string& token) {
    pushNoteToken = token;
    Engine::Spawn(RegisterToken(token));
}

// Takes the token by value because the spawned task can outlive the callback's reference.
Engine::Task<void> FirebaseCloudMessagingManager::RegisterToken(std::string token) {
    try {
        Networking::NWPushNoteToken body;
        body.PushNoteToken = token;
        co_await Api()->ExecuteRequest(
            std::make_shared<Networking::Requests::SetDevicePushTokenRequest>(body), "OnTokenReceived",
            __FILE__, __LINE__);
    } catch (const std::exception& e) {
        logger.Error("Could not register device for push notes: ", e);
    }
}

void FirebaseCloudMessagingManager::OnMessageReceived(const Platform::PushMessage& message) {
    if (message.data.empty()) return;
    HandlePushNoteData(message.data, message.notificationOpened);
}

// A message without "class" is ignored silently; a missing or unknown value after that throws and
// is logged. Both type and class are parsed before anything is sent, so an unknown one produces
// neither metric nor link.
void FirebaseCloudMessagingManager::HandlePushNoteData(const std::map<std::string, std::string>& data,
                                                       bool isOpened) {
    auto classEntry = data.find("class");
    if (classEntry == data.end()) return;
    try {
        const std::string& typeText = Required(data, "type");
        auto type = ParseNotificationType(typeText);
        if (!type) throw std::invalid_argument("the push note's \"type\" is not a known type");
        auto kind = ParseNotificationClass(classEntry->second);
        if (!kind) throw std::invalid_argument("the push note's \"class\" is not a known class");
        if (*kind == NotificationClass::ReceivedMetric) {
            // insert().second is false for an id already in the set: the first message with id "a"
            // is counted, a second "a" returns here.
            if (!dataPushNoteSet.insert(Required(data, "id")).second) return;
        }
        if (metricService) {
            if (*kind == NotificationClass::ReceivedMetric) {
                metricService->SendPushNoteTotalMetric(typeText);
            } else if (isOpened) {
                metricService->SendPushNoteOpenedMetric(typeText);
            }
        }
        // The link doesn't depend on `isOpened`. An opened message without "sessionId" has already
        // sent its opened metric when Required throws.
        if (*kind == NotificationClass::AsyncGame) {
            MatchupDeepLink link;
            link.SessionId = Required(data, "sessionId");
            link.PushNoteType = *type;
            if (deepLinkService) deepLinkService->SendDeeplink(link);
        }
    } catch (const std::exception& e) {
        logger.Error("Could not handle Push Note Data: ", e);
    }
}

void FirebaseCloudMessagingManager::RetrieveToken() {
    Engine::Spawn(SendTokenWithUser());
}

Engine::Task<void> FirebaseCloudMessagingManager::SendTokenWithUser() {
    if (!messaging) co_return;
    std::string token = co_await messaging->GetTokenAsync();
    try {
        // The request receives the user both before and after the change, so the token is set on a
        // copy and `stored` stays as read.
        Networking::NWUser stored = StateData::LastUser();
        Networking::NWUser copy = stored;
        copy.FirebasePNToken = token;
        co_await Api()->ExecuteRequest(
            std::make_shared<Networking::Requests::UpdateUserRequest>(stored, copy), "RetrieveToken",
            __FILE__, __LINE__);
    } catch (const std::exception& e) {
        logger.Error("Could not update the device token for push notes: ", e);
    }
}

// True means the native prompt had already appeared or the player accepted; it doesn't prove that
// the offer was shown.
Engine::Task<bool> FirebaseCloudMessagingManager::TryShowPushPrompt(std::string title, std::string body) {
    const bool appeared = co_await HasNativePromptAppeared();
    if (appeared) co_return true;
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) co_return false;
    Engine::GameObject* hero = nullptr;
    if (assetService) {
        try {
            hero =
                &assetService->MakeInstance<Engine::RectTransform>(PUSH_NOTE_HERO, nullptr)->GetGameObject();
        } catch (const std::exception&) {
            hero = nullptr;  // no picture: the offer is shown without one
        }
    }
    const std::vector<std::string> buttons{"SOUNDS GREAT!", "NOT NOW"};
    const int answer = co_await dialogs->ShowAlertAsync(title, body, hero, buttons);
    // Unloaded only after the answer, since the dialog shows the picture until then.
    if (hero && assetService) assetService->UnloadTemplate(PUSH_NOTE_HERO);
    // The answer is an index into `buttons`: 0 accepts, and 1 or any other value declines.
    // Reordering the labels would swap their meaning.
    if (answer == 0) {
        Init();
        co_return true;
    }
    co_return false;
}

Engine::Task<void> FirebaseCloudMessagingManager::TryShowNativePrompt() {
    // One request at most: when the permission was granted without the
    // prompt, the request does nothing and another pass would never end.
    const bool appeared = co_await HasNativePromptAppeared();
    if (!appeared) {
        // The settings are updated after the request has finished, so they can reflect the
        // player's choice.
        co_await RequestNativePrompt();
        co_await UpdateNotificationSettings();
    }
}

}  // namespace Quorvel::Common::Services
