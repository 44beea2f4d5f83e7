/*
 * Brings the application from launch to its first scene. Start bootstraps once, binding the
 * services, creating the persistent manager objects and starting service initialisation, then
 * launches a coroutine that loads the configuration, asks the server where the player stands and
 * loads the matching scene. NavLocations::None runs through these checks as "not settled yet" and
 * leads to polling. A deep link that arrives meanwhile is parked in matchupLink and may override
 * the destination. Bindings must exist before managers and services are used, and success and
 * failure both finish in SetupComplete, which enters the scene or unloads the application.
 */
#include "src/Shell/AppSetupContext.h"

#include <fmt/format.h>

#include <random>
#include <stdexcept>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/Timing.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/attribution/DeepLinkAttributionSdk.h"
#include "platform/push/LocalMessagingSdk.h"
#include "platform/review/DesktopReviewSdk.h"
#include "src/Games/Feldcrank/Tutorial/MagnetTutorial.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Analytics/MetaDataService.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/FileIO/FileIOManager.h"
#include "src/Shared/Navigation/NavigatorApplicationUnloader.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/MockData/ClientOnlyApi.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/NetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Requests/CancelRequestLevelsRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/SessionStartRequest.h"
#include "src/Shared/Networking/Requests/StartupRequest.h"
#include "src/Shared/Networking/Requests/TextureLoader.h"
#include "src/Shared/PresentingServices/AppLovinAdService.h"
#include "src/Shared/PresentingServices/AppStoreReviewService.h"
#include "src/Shared/PresentingServices/CognitoAPI.h"
#include "src/Shared/PresentingServices/FirebaseCloudMessagingManager.h"
#include "src/Shared/Sequencing/Components/SimpleStateBehavior.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/ServiceReference.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/DeepLinkService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/IAdService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/ILocalNotificationService.h"
#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IProgressTrackerService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/IReferralLinkService.h"
#include "src/Shared/Services/Implementations/EngineAnalyticsMetricService.h"
#include "src/Shared/Services/Implementations/FakeAdService.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "src/Shared/Services/Implementations/FakeMetricService.h"
#include "src/Shared/Services/Implementations/ItemService.h"
#include "src/Shared/Services/Implementations/LocalNotificationService.h"
#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Services/Implementations/PrizeService.h"
#include "src/Shared/Services/Implementations/ProgressTrackerService.h"
#include "src/Shared/Services/Implementations/PushNoteWrapper.h"
#include "src/Shared/Services/Implementations/ResourcesAssetService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SingularLinkHandlerService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"
#include "src/Shared/Services/ScopedExecutionService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/SpecialEventsServiceReader.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Dialogs/PrizeHelpPresenter.h"
#include "src/Shared/Views/Goals/GoalDataProvider.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/StateMockDataContext.h"

namespace Quorvel::Shell {
namespace {

using namespace Quorvel::Common;
using Common::Networking::NetworkException;
using Common::Networking::NWUser;
using Common::Services::Inject;
using Common::Services::Lifecycle;
using Common::Services::ServiceLocator;

// Uses the aliasing constructor with an empty owner, so the result points at the component but has
// a use count of 0 and deletes nothing. It still tests as true, which the null checks on looked-up
// managers rely on. A weak_ptr made from it would be expired at once, and the pointer is valid
// only while the scene object lives.
template <typename T>
std::shared_ptr<T> NotOwned(T* component) {
    // Scene objects own their components; the container only points at them.
    return std::shared_ptr<T>(std::shared_ptr<void>(), component);
}

// Looked up on each call rather than cached. A missing binding becomes an exception that the
// start-up coroutines can report, instead of a null dereference.
std::shared_ptr<Networking::INetworkApi> Api() {
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::logic_error("no request pipeline is bound");
    return api;
}

}  // namespace

// The names serve twice in CreatePersistentManagers, as template keys and as object names, and the
// managers are created in this order. The deep link service is made here because one instance has
// to be given its handler, bound in the container and later handed over.
AppSetupContext::AppSetupContext()
    : PersistentManagers{"ScreenManager", "DialogManager", "SoundManager"},
      deepLinkService(std::make_shared<Services::DeepLinkService>()) {}

// Installs process-wide hooks and registrations that need neither the service container nor the
// configuration. Bootstrap does the part that depends on those.
void AppSetupContext::RuntimeInitialization() {
    // Crash-report logging needs no set-up here. Animator controllers may
    // name the app's own state behaviour.
    Common::Services::PushNoteWrapper::Init();
    Common::Components::SimpleStateBehavior::RegisterType();
    Common::Services::ObjectiveIconsMap::Init();
    // A match runs while the game session framework holds an active runner
    // (made when a match is prepared, dropped when it is left); the loading
    // screen's freeze line is a warning then.
    Views::LoadingScreen::IsMatchRunning = [] {
        // Evaluated each time the loading screen asks, so the answer follows the runner as matches
        // come and go.
        return static_cast<bool>(Games::Common::GameRunner::ActiveGameRunner());
    };
    Views::GoalDataProvider::Init();
    // Picture requests (GetImageRequest) decode with the renderer's textures.
    Networking::Requests::TextureLoader::Install(
        [](std::span<const std::uint8_t> bytes) { return Engine::Texture::FromBytes(bytes); },
        [](std::string_view key) {
            // A key without a resource gives a null texture rather than an exception, so users of
            // this loader have to expect null.
            auto bytes = Engine::Resources::LoadBytes(std::string(key));
            return bytes ? Engine::Texture::FromBytes(*bytes) : nullptr;
        });
    Common::Services::SpecialEventsDataProvider::Init();
}

// The flag lives in StateData, so a Start that finds it set skips the bootstrap but still runs the
// initial load. If Bootstrap fails, the flag stays false and nothing more is started here: the
// unload that Bootstrap has spawned takes over.
void AppSetupContext::Start() {
    if (!StateData::DidBootstrapApp) StateData::DidBootstrapApp = Bootstrap();
    if (!StateData::DidBootstrapApp) return;
    InitializeEngineAds();
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>()) screens->ShowLoading(LOADING_TEXT);
    Engine::Spawn(DetermineInitialLoad());
}

// Turns every std::exception raised in the synchronous steps into a log line, an alert where
// possible, and an unload of the application. It returns true once InitServices has been spawned,
// which need not mean that InitServices has finished.
bool AppSetupContext::Bootstrap() {
    try {
        auto* config = Config::ApplicationConfig::Instance();
        if (!config)
            throw std::runtime_error("The configuration asset AppConfig/ApplicationConfig is missing");
        config->LoadCurrentData();
        if (!config->Data())
            throw std::runtime_error("The configuration data of the server stack is missing");
        // A copy, so the later steps work on one fixed set of values even if the configuration
        // object loads its data again.
        const ApplicationConfigData appConfig = *config->Data();
        Engine::Time::SetTargetFrameRate(appConfig.DesiredFrameRate);
        Engine::Timing::SetTimeBetweenSlowUpdateCalls(appConfig.TimeBetweenSlowUpdated);
        // Set before any service is bound, so a link delivered during the rest of the set-up
        // reaches HandleDeepLink and is kept.
        deepLinkService->SetHandler(this);
        // These three steps depend on their order. InitServices takes services from the container
        // and calls them without a null check, so it must not start before the bindings are made.
        BindServices(appConfig);
        CreatePersistentManagers();
        Engine::Spawn(InitServices(appConfig));
        return true;
    } catch (const std::exception& e) {
        logger.Error("There was a problem bootstraping the application: ", e);
        // The dialog manager is bound only by CreatePersistentManagers. A failure before that
        // point, such as a missing configuration asset, therefore shows no alert and is only
        // logged before the unload.
        if (auto dialogs = ServiceLocator::Get<Views::DialogManager>()) {
            dialogs->ShowAlert("Problem bootstrapping the app!",
                               Engine::RichText::Escape(Utils::Extensions::GetMessage(e)));
        }
        // The exception is passed as a parameter and not captured. Parameters are copied into the
        // coroutine frame, while captures stay in the lambda object, a temporary that is gone when
        // this statement ends even if the coroutine is still suspended.
        Engine::Spawn([](std::exception_ptr failure) -> Engine::Task<void> {
            co_await Navigator::UnloadApplication(ApplicationError::Unknown, true, failure);
        }(std::current_exception()));
        return false;
    }
}

// Registers implementations under the types that the rest of the application asks for. The order
// of the lines isn't the order of dependencies: INetworkApi names ClientOnlyApi, which is bound
// after it. Nothing here may therefore be requested from the container until the function has
// finished.
void AppSetupContext::BindServices(const ApplicationConfigData& appConfig) {
    using namespace Common::Services;
    using Networking::MockData::ClientOnlyApi;
    using Networking::MockData::MockDataService;
    // The switch replaces only authentication, ads and metrics. The request pipeline and its mock
    // data service are bound the same way in both modes.
    if (appConfig.FakeServer) {
        ServiceLocator::Bind<IAuthService, FakeAuthService>(Lifecycle::Singleton);
        ServiceLocator::Bind<IAdService, FakeAdService>(Lifecycle::Singleton);
        ServiceLocator::Bind<IMetricService, FakeMetricService>(Lifecycle::Singleton);
    } else {
        ServiceLocator::Bind<IAuthService, CognitoAPI>(Lifecycle::Singleton);
        // The settings are built now and captured by value, so the factory does not hold on to
        // appConfig, a reference that may be gone when the factory runs.
        const Platform::DesktopAdSettings ads{.displaySeconds = appConfig.DesktopAdDisplaySeconds};
        ServiceLocator::Bind<IAdService, AppLovinAdService>(Lifecycle::Singleton, [ads] {
            return std::make_shared<AppLovinAdService>(std::make_shared<Platform::DesktopMediationSdk>(ads));
        });
        ServiceLocator::Bind<IMetricService, EngineAnalyticsMetricService>(Lifecycle::Singleton, [] {
            return std::make_shared<EngineAnalyticsMetricService>(
                std::make_shared<Platform::JsonLinesAnalytics>(Platform::JsonLinesAnalytics::DefaultPath()));
        });
    }
    ServiceLocator::Bind<Analytics::MetaDataService>(std::make_shared<Analytics::MetaDataService>());
    auto mockData = std::make_shared<MockDataService>();
    // The tutorial's providers are added before the mock data service is bound, so whoever gets it
    // from the container finds them in place.
    Games::MagnetGame::AddTutorialMockProviders(*mockData);
    ServiceLocator::Bind<MockDataService>(mockData);
    ServiceLocator::Bind<Networking::INetworkApi, Networking::QuorvelApi>(
        Lifecycle::Singleton, Inject<ClientOnlyApi, IAuthService>{});
    ServiceLocator::Bind<IScopedExecutionService, ScopedExecutionService>(Lifecycle::Singleton);
    ServiceLocator::Bind<ClientOnlyApi, ClientOnlyApi>(Lifecycle::Singleton, Inject<MockDataService>{});
    ServiceLocator::Bind<IAssetService, ResourcesAssetService>(Lifecycle::Singleton);
    ServiceLocator::Bind<ILocalNotificationService, LocalNotificationService>(Lifecycle::Singleton);
    // Binds the instance that already has this object as its handler. A new one would leave links
    // sent through the container without a receiver.
    ServiceLocator::Bind<DeepLinkService>(deepLinkService);
    ServiceLocator::Bind<IEventDispatchService, EventDispatchService>(Lifecycle::Singleton);
    // The dependencies are fetched inside the factory, so they are resolved when the push service
    // is made and not when this line runs.
    ServiceLocator::Bind<IPushNoteService, FirebaseCloudMessagingManager>(Lifecycle::Singleton, [] {
        return std::make_shared<FirebaseCloudMessagingManager>(
            ServiceLocator::Get<DeepLinkService>(), ServiceLocator::Get<IMetricService>(),
            ServiceLocator::Get<IAssetService>(), Platform::LocalMessagingSdk::Shared());
    });
    ServiceLocator::Bind<BackButtonService>(
        std::make_shared<BackButtonService>([] { return Engine::Application::BackKeyPressedThisFrame(); }));
    ServiceLocator::Bind<ITimeService, TimeService>(Lifecycle::Singleton);
    ServiceLocator::Bind<MatchupService, MatchupService>(Lifecycle::Singleton, Inject<ITimeService>{});
    // One attribution object is used for both the binding below and the referral link service,
    // whose factory captures the pointer. Creating a second one would split them over separate
    // instances.
    auto attribution = std::make_shared<Platform::DeepLinkAttributionSdk>();
    ServiceLocator::Bind<Platform::IAttributionSdk>(
        std::static_pointer_cast<Platform::IAttributionSdk>(attribution));
    ServiceLocator::Bind<IReferralLinkService, SingularLinkHandlerService>(
        Lifecycle::Singleton, [attribution] {
            return std::make_shared<SingularLinkHandlerService>(ServiceReference<IEventDispatchService>{},
                                                                attribution);
        });
    ServiceLocator::Bind<AppStoreReviewService>(
        std::make_shared<AppStoreReviewService>(std::make_shared<Platform::DesktopReviewSdk>()));
    ServiceLocator::Bind<BottomBarService>(std::make_shared<BottomBarService>());
    ServiceLocator::Bind<CurrencyService>(std::make_shared<CurrencyService>());
    ServiceLocator::Bind<IPrizeService, PrizeService>(Lifecycle::Singleton);
    ServiceLocator::Bind<IPrizeHelpPresenter>(std::make_shared<Views::PrizeHelpPresenter>());
    ServiceLocator::Bind<SharedValueService, SharedValueService>(
        Lifecycle::Singleton, Inject<ITimeService, Networking::INetworkApi, IEventDispatchService>{});
    ServiceLocator::Bind<SpecialEventsService, SpecialEventsService>(
        Lifecycle::Singleton, Inject<ITimeService, Networking::INetworkApi, SharedValueService, IAssetService,
                                     CurrencyService, IEventDispatchService>{});
    ServiceLocator::Bind<Views::Bars::ISpecialEventsReader>(
        std::make_shared<Views::Bars::SpecialEventsServiceReader>());
    ServiceLocator::Bind<IProgressTrackerService, ProgressTrackerService>(Lifecycle::Singleton);
    ServiceLocator::Bind<IItemService, ItemService>(Lifecycle::Singleton);

    // The error dialog of the standard exception handling, and the road out
    // of the app for the request pipeline's fatal failures.
    Utils::ExceptionExtensions::SetDialogManagerSource([]() -> std::shared_ptr<Utils::IErrorDialogPresenter> {
        // Looked up at the time of an error, because the dialog manager does not exist yet when
        // this source is set. Until it is bound the presenter is null.
        return ServiceLocator::Get<Views::DialogManager>();
    });
    Networking::NetworkApi::SetApplicationUnloader(std::make_shared<NavigatorApplicationUnloader>());
    Networking::MockData::MockDataContext::Set(std::make_shared<StateMockDataContext>());
}

// Creates one object per key and binds the components that other code looks up. Every object is
// searched for both manager types, so the bindings depend on what a template contains and not on
// its name. A template that can't be created throws, which makes the whole bootstrap fail.
void AppSetupContext::CreatePersistentManagers() {
    for (const auto& key : PersistentManagers) {
        Engine::GameObject* instance = Engine::Templates::Instantiate(key);
        if (!instance) throw std::runtime_error("The persistent manager " + key + " could not be created");
        instance->SetName(key);
        // Keeps the object through scene changes. The non-owning pointers bound below depend on
        // this, since the container can't keep the components alive.
        Engine::GameObject::DontDestroyOnLoad(instance);
        if (auto* screens = instance->GetComponentInChildren<Views::ScreenManager>(true)) {
            ServiceLocator::Bind<Views::ScreenManager>(NotOwned(screens));
            if (auto* bottomBar = Views::Bars::ShellBars::BottomBarOf(*screens)) {
                // The template argument is given explicitly so that the bar is stored as the
                // interface under which it is looked up. Without a bottom bar the interface stays
                // unbound.
                ServiceLocator::Bind<Common::Services::IBarButtonBadges>(
                    NotOwned<Common::Services::IBarButtonBadges>(bottomBar));
            }
        }
        if (auto* dialogs = instance->GetComponentInChildren<Views::DialogManager>(true)) {
            ServiceLocator::Bind<Views::DialogManager>(NotOwned(dialogs));
        }
    }
}

// Takes the configuration by value because the coroutine can still be suspended after Bootstrap,
// whose local it was given, has returned. The client info must be initialised before its device id
// is read for the metadata.
Engine::Task<void> AppSetupContext::InitServices(ApplicationConfigData appConfig) {
    using namespace Common::Services;
    ServiceLocator::Get<IAuthService>()->Init(appConfig);
    StateData::Init();
    QuorvelClientInfo::Init(appConfig);
    // The metadata service was made before the device id was established.
    if (auto meta = ServiceLocator::Get<Analytics::MetaDataService>()) {
        meta->AddMetaData("DeviceId", QuorvelClientInfo::DeviceId(), Analytics::MetaDataCategory::Generic);
    }
    Navigator::Init();
    FileIO::FileIOManager::Init();
    ServiceLocator::Get<IReferralLinkService>()->Init();
    ServiceLocator::Get<ILocalNotificationService>()->Init();
    auto push = ServiceLocator::Get<IPushNoteService>();
    // Push messaging is initialised only if permission is already there. The check is awaited
    // last, so it holds up none of the other services.
    if (co_await push->IsAuthorized()) push->Init();
}

void AppSetupContext::InitializeEngineAds() {
    auto* config = Config::ApplicationConfig::Instance();
    if (!config || !config->Data()) return;
    const std::string& id = config->Data()->EngineAdsAndroidGameId;
    // An id that is empty or holds only spaces, tabs and line breaks counts as not configured: for
    // " \t" the search finds no other character and returns npos.
    if (id.find_first_not_of(" \t\r\n") == std::string::npos) return;
    // The desktop has no engine ads service: its initialisation only logs.
    logger.Debug("Engine ads initialised with game id {0} (test mode {1})", id,
                 config->Data()->EngineAdsTestMode);
}

// Only stores the link, since the player's record may not have been read yet. DetermineInitialLoad
// uses it after the server checks. A second link that arrives before then replaces the first.
void AppSetupContext::HandleDeepLink(const Services::MatchupDeepLink& linkData) {
    matchupLink = linkData;
}

// Gives a whole number from 0 up to but not including the limit: the distribution includes both
// ends, so a limit of 500 is passed as 0 to 499. The early return for zero or less is needed
// because a range from 0 to -1 is not allowed. RandomJitter, when set, replaces the random source.
int AppSetupContext::Jitter(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    if (RandomJitter) return RandomJitter(maxExclusive);
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, maxExclusive - 1)(engine);
}

// Runs the start-up steps in sequence, then reports the outcome through SetupComplete exactly once
// on whichever path is taken. A destination found by the server checks can still be replaced by a
// deep link before the scene is loaded.
Engine::Task<void> AppSetupContext::DetermineInitialLoad() {
    using namespace Common::Services;
    // The exception is carried out of the handler in this variable because C++ does not allow
    // co_await inside a catch block, and the reporting below has to await.
    std::exception_ptr failure;
    bool loaded = false;
    try {
        // Comes first because the ad service's Init reads an id from StateData::AppData, which
        // this call fills.
        co_await LoadInitialAppConfig();
        const auto& appConfig = *Config::ApplicationConfig::Instance()->Data();
        ServiceLocator::Get<IAdService>()->Init(
            appConfig, StateData::AppData.AndroidAppLovinInterstitialId.value_or(""));
        co_await ServiceLocator::Get<IPrizeService>()->Init();
        // Spawned and not awaited, unlike the prize service, so start-up does not wait for the
        // items.
        Engine::Spawn(ServiceLocator::Get<IItemService>()->Init());
        NavLocations location = co_await CheckServerState();
        int retries = appConfig.RecoveryRetries, retryDelay = appConfig.RecoveryRetryDelay,
            maxRetryDelay = appConfig.MaxRecoveryRetryDelay, maxJitter = appConfig.MaxRecoveryRetryJitter;
        // None means that the player is still waiting for a match or that the server check failed.
        // The player's record is then read again until it gives a destination or the retries are
        // used up.
        if (location == NavLocations::None) {
            for (int i = 0; i < retries; ++i) {
                location = co_await CheckUserState();
                if (location != NavLocations::None) break;
                // The delay grows linearly up to a cap, with a random part on top. With a delay of
                // 1000 and a cap of 2500 the base waits are 0, 1000, 2000, 2500 and then 2500
                // again. The jitter is added after the cap, so the total can exceed it.
                int wait = std::min(i * retryDelay, maxRetryDelay) + Jitter(maxJitter);
                // RetryWait, when set, takes the place of the real delay and receives the computed
                // wait.
                if (RetryWait) {
                    co_await RetryWait(wait);
                } else {
                    co_await Engine::Delay(wait);
                }
            }
        }
        std::shared_ptr<Navigator::StateTransitionData> transitionData;
        bool linkRouted = false;
        // CheckUserState prepares a runner when the player is in the middle of a match. The link
        // is then left alone, so it can't pull the player out of that match.
        if (matchupLink && !Games::Common::GameRunner::ActiveGameRunner()) {
            const NWUser::PlaySession* session = nullptr;
            for (const auto& s : StateData::LastUser().Sessions) {
                if (s.Id && *s.Id == matchupLink->SessionId) {
                    session = &s;
                    break;
                }
            }
            // An empty id is refused as well, because an empty id in the link would equal an empty
            // one in the record.
            if (session && session->Id && !session->Id->empty()) {
                switch (matchupLink->PushNoteType) {
                    case NotificationType::ChallengeReceived:
                    case NotificationType::ChallengeExpiring:
                    case NotificationType::ChallengeDeclined:
                    case NotificationType::SpecialEventMatch: {
                        // These notifications open the shell with the session attached, while the
                        // group below goes straight into the match. Any other type leaves the
                        // destination unchanged and the link unrouted.
                        location = NavLocations::Shell;
                        auto shellData = std::make_shared<ShellTransitionData>();
                        // Copied, because session only points at an entry of the list searched
                        // above, while the transition data goes along with the scene load.
                        shellData->SessionToLoad = *session;
                        transitionData = shellData;
                        linkRouted = true;
                        break;
                    }
                    case NotificationType::YourTurn:
                    case NotificationType::TurnExpiring:
                    case NotificationType::GameCompleted:
                        // Has side effects beyond the return value: it stores the active game data
                        // and creates the runner, so it is called only once the match is certain
                        // to be the destination.
                        location = PrepGameLoad(*session);
                        linkRouted = true;
                        break;
                    default:
                        break;
                }
            }
        }
        // A link not routed here (its session is not in the record read at
        // start-up, or a running match resumes first) goes on to the next
        // receiver, which reads a fresh record; a routed one is done with.
        unroutedLink = linkRouted ? std::nullopt : matchupLink;
        matchupLink.reset();
        loaded = co_await BeginLoadScene(location, transitionData);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (loaded) {
            co_await SetupComplete(ApplicationError::None, true, nullptr);
        } else {
            co_await SetupComplete(ApplicationError::TransientClient, false, nullptr);
        }
        co_return;
    }
    // Mapped after the guard, so a failure in the reporting is not caught again.
    int status = -1;
    // Rethrowing is the way to get at the type of a stored exception. Anything other than a
    // NetworkException leaves the status at -1 and so ends in the general branch below, as an HTTP
    // 500 does. Only 0 and 403 have branches of their own.
    try {
        std::rethrow_exception(failure);
    } catch (const NetworkException& ne) {
        status = ne.StatusCode();
    } catch (...) {
    }
    if (status == 0) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            logger.Error("Had a problem pinging the server on app startup: ", e);
        }
        co_await SetupComplete(ApplicationError::NetworkConnectionUnavailable, false, failure);
    } else if (status == 403) {
        logger.Info("Request coming from a forbidden Geolocation.");
        // No exception is passed on: a blocked region is treated as an expected answer and logged
        // as information, not as an error.
        co_await SetupComplete(ApplicationError::GeoFencingViolation, false, nullptr);
    } else {
        std::string message;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            logger.Error("Error determining initial load location: ", e);
            message = Utils::Extensions::GetMessage(e);
        } catch (...) {
            message = "unknown error";
        }
        if (auto dialogs = ServiceLocator::Get<Views::DialogManager>()) {
            dialogs->ShowAlert("Problem determining the initial load location of the app! ",
                               Engine::RichText::Escape(message));
        }
        co_await SetupComplete(ApplicationError::TransientClient, false, failure);
    }
}

// Reads the stored configuration first and then asks the server. A configuration counts as usable
// when it has a TosLink. A reply without one is ignored and the stored copy stays in force; if
// that has none either, start-up fails with an exception.
Engine::Task<void> AppSetupContext::LoadInitialAppConfig() {
    using namespace Networking::Requests;
    // Assigned before the request is built, since the request reports whether the stored copy is
    // the default one.
    StateData::AppData = co_await FileIO::FileIOManager::ReadDefaultAppConfigAsync();
    auto appData =
        co_await Api()->ExecuteRequest(std::make_shared<StartupRequest>(false, StateData::AppData.IsDefault),
                                       "LoadInitialAppConfig", __FILE__, __LINE__);
    if (appData.TosLink) {
        StateData::AppData = appData;
        // The accepted reply is saved for later starts without holding up this one.
        Engine::Spawn(FileIO::FileIOManager::WriteDefaultAppConfig(appData));
    }
    if (!StateData::AppData.TosLink) {
        throw QuorvelException(
            "Failed to load configuration for the application from server or backup sources.");
    }
}

// Maps the login state and the queue status to a destination. Failures while the session starts
// are handled here and mostly become None, so that DetermineInitialLoad goes on to poll. A
// rejected user is sent to the landing page instead.
Engine::Task<NavLocations> AppSetupContext::CheckServerState() {
    using namespace Networking::Requests;
    // Without an authenticated user no request is sent. Someone who has signed up before goes to
    // the login, anyone else to the landing page.
    if (!QuorvelClientInfo::IsUserAuthenticated()) {
        co_return QuorvelClientInfo::IsUserSignedUp() ? NavLocations::SignUpOrLogIn
                                                      : NavLocations::LandingPage;
    }
    // Kept for after the handler, because both the alert and the request that finishes the session
    // are awaited.
    std::exception_ptr failure;
    try {
        NWUser user = co_await Api()->ExecuteRequest(
            std::make_shared<SessionStartRequest>(Networking::NWUserProjection::all), "CheckServerState",
            __FILE__, __LINE__);
        StateData::SetLastUser(user);
        using Q = NWUser::QueueStatus;
        switch (user.InviteData.Status) {
            case Q::WaitListed:
            case Q::Queued:
            case Q::TempQueued:
            case Q::Admitted:
                co_return NavLocations::SignUpOrLogIn;
            // An admitted player may be in a match, in the shell or still in matchmaking. In the
            // last case CheckUserState gives None and the matchmaking is cancelled: success leads
            // to the shell, while failure returns None and leaves the decision to the caller's
            // polling.
            case Q::Playing: {
                NavLocations location = co_await CheckUserState();
                if (location != NavLocations::None) co_return location;
                co_return (co_await CancelUserMatchmakingAsync()) ? NavLocations::Shell : NavLocations::None;
            }
            default:
                co_return NavLocations::LandingPage;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    auto dialogs = ServiceLocator::Get<Views::DialogManager>();
    bool finishSession = false;
    std::string alertTitle, alertBody;
    try {
        std::rethrow_exception(failure);
    } catch (const NetworkException& ne) {
        logger.Error("Error occurred in session start: ", ne);
        // In these cases the stored login is of no use, so the session is finished without an
        // alert.
        if (ne.StatusCode() == 401 || ne.ErrCode() == Networking::ErrCode::UserNotFound) {
            finishSession = true;
        } else if (ne.StatusCode() < 1 && ne.ErrorCodeValue() < 1) {
            // No answer at all (or none that could be read): the player is told
            // the network error's text; the why is in the log line above.
            const auto text = Utils::ErrorDialogTexts::Choose(ne);
            alertTitle = text.title;
            alertBody = text.body;
        } else {
            alertTitle = "NW error occured while retrieving user data.";
            // The message is the server's text: bounded and escaped where it enters the alert.
            alertBody =
                fmt::format("HTTP Status: {}, Error Code: {}, Message: {}", ne.StatusCode(),
                            Networking::EnumToString(ne.ErrCode()), Utils::TextBounds::ShownMessage(ne));
        }
    } catch (const std::exception& e) {
        logger.Error("Error occurred in session start: ", e);
        alertTitle = "Error occured while attempting to retrieve user data.";
        alertBody = "Error: " + Utils::TextBounds::ShownMessage(e);
    }
    // The alert is awaited before None is returned, so the polling in DetermineInitialLoad does
    // not begin until it completes. With no dialog manager bound, None is returned directly.
    if (!finishSession) {
        if (dialogs) co_await dialogs->ShowAlertAsync(alertTitle, alertBody, {});
        co_return NavLocations::None;
    }
    // Stands outside the try block above, so an exception from this request goes to
    // DetermineInitialLoad and is reported there.
    co_await Api()->ExecuteRequest(std::make_shared<SessionFinishRequest>(), "CheckServerState", __FILE__,
                                   __LINE__);
    co_return NavLocations::LandingPage;
}

// Reads a fresh player record, stores it as the last user and derives the destination from the
// play status. It catches nothing, so a failed request ends the polling loop and reaches the
// handler in DetermineInitialLoad.
Engine::Task<NavLocations> AppSetupContext::CheckUserState() {
    using namespace Networking::Requests;
    NWUser user = co_await Api()->ExecuteRequest(
        std::make_shared<GetUserRequest>(Networking::NWUserProjection::standard), "CheckUserState", __FILE__,
        __LINE__);
    StateData::SetLastUser(user);
    using S = Networking::PLAYER_STATUS;
    switch (user.Play.Status) {
        case S::waiting_opponent:
        case S::confirmed:
            // Both statuses can still change on the server, so the caller is told to ask again.
            co_return NavLocations::None;
        case S::playing: {
            // The record names the current game by its Game value, and the first session with that
            // value is taken. It is copied, so it does not depend on the local user record.
            NWUser::PlaySession session{};
            for (const auto& s : user.Sessions) {
                if (s.Game == user.Play.Game) {
                    session = s;
                    break;
                }
            }
            co_return PrepGameLoad(session);
        }
        default:
            co_return NavLocations::Shell;
    }
}

// Returns whether the player has left the queue, and stores the updated record if so. Only network
// failures become false; other exceptions pass to the caller.
Engine::Task<bool> AppSetupContext::CancelUserMatchmakingAsync() {
    using namespace Networking::Requests;
    try {
        NWUser user = co_await Api()->ExecuteRequest(std::make_shared<CancelRequestLevelsRequest>(),
                                                     "CancelUserMatchmakingAsync", __FILE__, __LINE__);
        StateData::SetLastUser(user);
        co_return true;
    } catch (const NetworkException&) {
        logger.Info("Problem when attempting to leave the queue for user.");
        co_return false;
    }
}

// Records the session as the active game and creates the runner before giving the scene that
// belongs to its game type. From then on the loading screen's IsMatchRunning hook reports a match
// and DetermineInitialLoad no longer routes links.
NavLocations AppSetupContext::PrepGameLoad(const NWUser::PlaySession& session) {
    auto data = std::make_shared<Networking::ActiveGameData>();
    data->LoadedGameId = session.Game;
    data->SessionId = session.Id;
    data->PlaySessionType = session.Type;
    data->GameType = session.GameType;
    data->AdhocSpecialEventId = session.SpecialEventData.Id;
    StateData::ActiveGameData = data;
    Games::Common::GameRunner::Create();
    return Navigator::ConvertGameNameToNavLocation(session.GameType.value_or(""));
}

// Gives up the deep link role and then loads the scene, returning whether the load succeeded.
// Entering the scene is left to SetupComplete.
Engine::Task<bool> AppSetupContext::BeginLoadScene(
    NavLocations locationToRoute, std::shared_ptr<Navigator::StateTransitionData> transitionData) {
    // A link that comes while the next scene loads waits for that scene's receiver.
    deepLinkService->HandOver(this);
    // Sent only after the hand-over, otherwise the link would come straight back to HandleDeepLink
    // here. The exchange empties the member first, so the same link can't be sent twice.
    if (auto link = std::exchange(unroutedLink, std::nullopt)) deepLinkService->SendDeeplink(*link);
    co_return co_await Navigator::LoadSceneAsync(locationToRoute, std::move(transitionData));
}

// The common end of start-up. The loading screen is hidden and that is awaited before either the
// scene transition or the unload, so neither begins while it is still closing. The error and
// exception arguments matter only when wasSuccess is false.
Engine::Task<void> AppSetupContext::SetupComplete(ApplicationError appError, bool wasSuccess,
                                                  std::exception_ptr e) {
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>()) {
        auto hidden = screens->HideLoading();
        co_await hidden.Wait(Engine::CancellationToken::None());
    }
    if (wasSuccess) {
        Navigator::TransitionScene();
    } else {
        co_await Navigator::UnloadApplication(appError, true, e);
    }
}

}  // namespace Quorvel::Shell
