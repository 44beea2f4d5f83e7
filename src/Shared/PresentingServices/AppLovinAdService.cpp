/*
 * Loads an interstitial ad in the background and later plays it behind a cover screen. Init starts
 * the SDK, whose initialized event attaches the ad event handlers and lets waiting loads go on.
 * LoadInterstitialInBackground claims the single ad state, and ShowAdInterstitialAsync raises the
 * cover, plays the ad and takes the cover down. The handlers and these coroutines meet only
 * through shared flags: an event changes a flag, and a coroutine that polls it continues.
 * ClearAdState is the common end of an ad, whether it was dismissed or failed.
 */
#include "src/Shared/PresentingServices/AppLovinAdService.h"

#include "engine/scene/Templates.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/FinishAdRequest.h"
#include "src/Shared/Networking/Requests/WatchAdRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Views/Screens/AdScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Services {

using Platform::AdError;

// The SDK may be null; Init then logs that no network could be started.
AppLovinAdService::AppLovinAdService(std::shared_ptr<Platform::IMediationSdk> sdk) : sdk(std::move(sdk)) {}

AppLovinAdService::~AppLovinAdService() = default;

void AppLovinAdService::Init(const ApplicationConfigData& appConfigData, const std::string& adUnitId) {
    timeToWaitForAdToLoad = appConfigData.TimeToWaitForAdToLoad;
    timeToShowAdError = appConfigData.TimeToShowAdError;
    interstitialAdId = adUnitId;
    currentlyLoadedInterstitialAdSlot = AdSlots::None;
    if (!Engine::Templates::Has(Views::AdScreen::TEMPLATE_KEY)) Views::AdScreen::RegisterTemplate();
    try {
        if (!sdk) throw AdNetworkException("No ad network is available");
        // Subscribed once, however often Init runs: a second subscription
        // would handle every later event twice.
        if (!initializedSubscription) {
            initializedSubscription = sdk->SdkInitialized.Add([this] { OnSdkInitialized(); });
        }
        // The handler is attached and the key set before InitializeSdk, so an initialized event
        // raised during that call is not missed.
        sdk->SetSdkKey(appConfigData.AdSdkKey);
        sdk->InitializeSdk();
    } catch (const std::exception&) {
        logger.Info("Unable to initialize the ad network.");
    }
}

void AppLovinAdService::OnSdkInitialized() {
    // A repeated Init can raise this event again, and a second set of handlers would process each
    // ad event twice.
    if (adSubscriptions.empty()) {
        adSubscriptions.push_back(sdk->InterstitialLoaded.Add([this](const std::string& id) {
            // Events carry an ad unit id, and state changes only while that id is current. After
            // ClearAdState no id is current, so a late event is just logged.
            if (!IsCurrent(id)) {
                logger.Info("Loaded non-requested ad: {adUnitId}");
                return;
            }
            logger.Info("Loaded current ad: " + id);
            isWatchingInterstitialAd = false;
            isInterstitialLoading = false;
            hasInterstitialAdLoaded = true;
        }));
        adSubscriptions.push_back(
            sdk->InterstitialLoadFailed.Add([this](const std::string& id, const AdError& error) {
                if (!IsCurrent(id)) {
                    logger.Info("Error loading non-requested ad: {0}. code: {1}: {2}", id, error.code,
                                error.message);
                    return;
                }
                logger.Info("Error loading current ad: {0}. code: {1}: {2}", id, error.code, error.message);
                // This also drops the current id, without which AdAlreadyInProgress would go on
                // refusing new loads.
                ClearAdState();
            }));
        adSubscriptions.push_back(sdk->InterstitialDisplayed.Add([this](const std::string& id) {
            if (!IsCurrent(id)) {
                logger.Info("Displayed non-requested as: " + id);
                return;
            }
            logger.Info("Displayed current ad: " + id);
            isInterstitialLoading = false;
            hasInterstitialAdLoaded = false;
            // The ad is now on screen. hasFinishedLatestAd stays false until the ad is hidden or
            // fails, and the show call still waits for that.
            isWatchingInterstitialAd = false;
        }));
        adSubscriptions.push_back(sdk->InterstitialClicked.Add(
            [this](const std::string& id) { logger.Info("User clicked on ad: " + id); }));
        adSubscriptions.push_back(sdk->InterstitialHidden.Add([this](const std::string& id) {
            if (!IsCurrent(id)) {
                logger.Info("User dismissed non-requested ad: " + id);
                return;
            }
            logger.Info("User dismissed current ad: " + id);
            ClearAdState();
        }));
        adSubscriptions.push_back(sdk->InterstitialDisplayFailed.Add([this](const std::string& id,
                                                                            const AdError& error) {
            if (!IsCurrent(id)) {
                logger.Info("Error displaying non-requested ad: {0}. code: {1}: {2}", id, error.code,
                            error.message);
                return;
            }
            logger.Info("Error displaying current ad: {0}. code: {1}: {2}", id, error.code, error.message);
            ClearAdState();
        }));
        // Revenue events are not used.
    }
    // Set last, so that a load waiting for this flag starts with the handlers in place.
    sdkInitialized = true;
}

bool AppLovinAdService::IsCurrent(const std::string& adUnitId) const {
    return currentInterstitialAdId && *currentInterstitialAdId == adUnitId;
}

bool AppLovinAdService::AdAlreadyInProgress() const {
    // The id has to be tested too: while an ad is on screen the three flags are all false.
    return currentInterstitialAdId.has_value() || isInterstitialLoading || hasInterstitialAdLoaded ||
           isWatchingInterstitialAd;
}

void AppLovinAdService::ClearAdState() {
    currentInterstitialAdId.reset();
    isInterstitialLoading = false;
    hasInterstitialAdLoaded = false;
    isWatchingInterstitialAd = false;
    hasFinishedLatestAd = true;
    currentlyLoadedInterstitialAdSlot = AdSlots::None;
    // The cover is only told that the ad is over; HideAdView dismisses it later.
    if (adScreenInstance) adScreenInstance->AdComplete();
}

// There is no time limit, so an event or callback must make the condition true. The condition is
// taken by value so that it lives in the coroutine across suspensions.
Engine::Task<void> AppLovinAdService::WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_await Engine::DelaySeconds(CONDITION_POLL_SECONDS);
}

Engine::Task<bool> AppLovinAdService::LoadInterstitialInBackground(AdSlots adSlotType) {
    // The ad state is checked after this wait and not before it, because it can change while the
    // coroutine is suspended.
    if (!sdkInitialized) co_await WaitUntil([this] { return sdkInitialized; });
    if (adSlotType == AdSlots::None) co_return false;
    if (AdAlreadyInProgress()) {
        // An ad that is loading or loaded and not yet shown serves the slot
        // that asks last: the same ad unit plays for either slot.
        const bool waitingToShow =
            (isInterstitialLoading || hasInterstitialAdLoaded) && !isWatchingInterstitialAd;
        // If an ad for NewPenny is waiting, a second request for NewPenny returns false. A request
        // for another slot takes that ad over and returns true without a second SDK load.
        if (!waitingToShow || adSlotType == currentlyLoadedInterstitialAdSlot) co_return false;
        currentlyLoadedInterstitialAdSlot = adSlotType;
        co_return true;
    }
    adViewOn = false;
    isInterstitialLoading = true;
    hasInterstitialAdLoaded = false;
    isWatchingInterstitialAd = false;
    hasFinishedLatestAd = false;
    // The id and flags are set before the SDK call, so an event raised during the call passes
    // IsCurrent and its changes are not overwritten afterwards.
    currentInterstitialAdId = interstitialAdId;
    currentlyLoadedInterstitialAdSlot = adSlotType;
    sdk->LoadInterstitial(interstitialAdId);
    co_return true;
}

Engine::Task<bool> AppLovinAdService::ShowAdInterstitialAsync() {
    bool success = true;
    // Copied now because ClearAdState resets the member to None before the finish step tests the
    // slot.
    const AdSlots slot = currentlyLoadedInterstitialAdSlot;
    if (isWatchingInterstitialAd) co_return false;
    bool begun = false;
    try {
        // The server is told before anything is shown. If this throws, begun stays false, so the
        // ad is neither shown nor reported finished.
        if (slot == AdSlots::NewPenny) co_await BeginAd();
        begun = true;
        // Cleared before the cover is shown, because the cover's callback sets this flag and could
        // otherwise be undone.
        adViewOn = false;
        ShowAdView();
        co_await WaitUntil([this] { return adViewOn; });
        if (hasInterstitialAdLoaded) {
            success = co_await AttemptToShowInterstitialAd(slot);
        } else if (isInterstitialLoading) {
            logger.Info("Waiting for ad to finish loading");
            // This is one fixed wait with a single check after it. A load that succeeds meanwhile
            // has set the flag; one that fails has cleared the state and leads to the error text.
            co_await Engine::DelaySeconds(timeToWaitForAdToLoad);
            if (hasInterstitialAdLoaded) {
                success = co_await AttemptToShowInterstitialAd(slot);
            } else {
                co_await ShowErrorOnAdForTime("Ad data not loaded in time.");
                success = false;
            }
        } else {
            co_await ShowErrorOnAdForTime("No ad was being loaded.");
            success = false;
        }
    } catch (const Networking::NetworkException& e) {
        // Failures become a false result so that control reaches the steps after the try block.
        // Those steps cannot move into a handler, since C++ does not allow co_await there.
        logger.Info("Problem making network request for watching an ad: " + Utils::Extensions::GetMessage(e));
        success = false;
    } catch (const AdNetworkException& e) {
        logger.Info(std::string("Problem with the ad service itself: ") + e.what());
        success = false;
    } catch (const std::exception& e) {
        logger.Info("Unknown error occured with watching an ad: " + Utils::Extensions::GetMessage(e));
        success = false;
    }
    // Only an ad the server was told about is reported finished.
    if (slot == AdSlots::NewPenny && begun) co_await FinishAd();
    if (adScreenInstance) {
        co_await HideAdView();
    } else {
        adViewOn = false;
    }
    co_return success;
}

Engine::Task<bool> AppLovinAdService::AttemptToShowInterstitialAd(AdSlots slot) {
    if (!sdkInitialized || !hasInterstitialAdLoaded || isWatchingInterstitialAd) co_return false;
    logger.Info("Ad loaded and being shown");
    // The flags change before the first suspension, so another show request made during the waits
    // below finds an ad being watched and returns false.
    isInterstitialLoading = false;
    hasInterstitialAdLoaded = false;
    isWatchingInterstitialAd = true;
    // A copy is needed because an event during the waits can reset the member.
    const std::string adUnitId = currentInterstitialAdId.value_or("");
    if (!sdk->IsInterstitialReady(adUnitId)) {
        // No event follows an ad that is not ready: give it the load grace
        // time to become ready, then give up on it.
        double waited = 0;
        // The id is checked in each round because a failure event can clear the ad, and then there
        // is nothing left to wait for.
        while (waited < timeToWaitForAdToLoad && IsCurrent(adUnitId) && !sdk->IsInterstitialReady(adUnitId)) {
            co_await Engine::DelaySeconds(CONDITION_POLL_SECONDS);
            waited += CONDITION_POLL_SECONDS;
        }
        if (!IsCurrent(adUnitId) || !sdk->IsInterstitialReady(adUnitId)) {
            logger.Warn("Not ready to display ad: " + adUnitId);
            // If an event has already cleared the ad, clearing it again would repeat AdComplete on
            // the cover.
            if (IsCurrent(adUnitId)) ClearAdState();
            co_return false;
        }
    }
    sdk->ShowInterstitial(adUnitId, AdSlotName(slot));
    // Both flags are needed. The displayed event clears isWatchingInterstitialAd while the ad is
    // still up, and hasFinishedLatestAd turns true only in ClearAdState.
    co_await WaitUntil([this] { return !isWatchingInterstitialAd && hasFinishedLatestAd; });
    co_return true;
}

Engine::Task<void> AppLovinAdService::ShowErrorOnAdForTime(std::string text) {
    logger.Info(text);
    if (adScreenInstance) adScreenInstance->ErrorLoadingAd();
    co_await Engine::DelaySeconds(timeToShowAdError);
}

Engine::Task<void> AppLovinAdService::BeginAd() {
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::runtime_error("no request pipeline is bound");
    co_await api->ExecuteRequest(std::make_shared<Networking::Requests::WatchAdRequest>(), "BeginAd",
                                 __FILE__, __LINE__);
}

Engine::Task<void> AppLovinAdService::FinishAd() {
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) throw std::runtime_error("no request pipeline is bound");
    auto user = co_await api->ExecuteRequest(std::make_shared<Networking::Requests::FinishAdRequest>(),
                                             "FinishAd", __FILE__, __LINE__);
    // The reply is the user record after the ad, and it becomes the shared last user.
    StateData::SetLastUser(user);
}

void AppLovinAdService::ShowAdView() {
    if (adScreenInstance) return;
    auto assets = ServiceLocator::Get<IAssetService>();
    auto screens = ServiceLocator::Get<Views::ScreenManager>();
    auto* prototype = assets ? assets->GetTemplate<Views::AdScreen>(Views::AdScreen::TEMPLATE_KEY) : nullptr;
    if (!prototype || !screens) {
        // A template that was obtained has to be released before throwing; after a successful
        // show, HideAdView releases it.
        if (prototype) assets->UnloadTemplate(Views::AdScreen::TEMPLATE_KEY);
        throw std::runtime_error("The ad cover screen cannot be shown");
    }
    auto* shown = screens->Show(prototype, std::nullopt, std::nullopt, {}, [this] { adViewOn = true; });
    adScreenInstance = Engine::Ref<Views::AdScreen>(dynamic_cast<Views::AdScreen*>(shown));
}

Engine::Task<void> AppLovinAdService::HideAdView() {
    if (!adScreenInstance) co_return;
    // Read before the dismissal starts. The reference and the template are kept until the
    // transition time has passed, so that the cover's template is not unloaded while it is still
    // leaving the screen.
    const float transition = adScreenInstance->TransitionDuration;
    adScreenInstance->DismissFullscreen();
    co_await Engine::DelaySeconds(transition);
    adViewOn = false;
    adScreenInstance = {};
    if (auto assets = ServiceLocator::Get<IAssetService>())
        assets->UnloadTemplate(Views::AdScreen::TEMPLATE_KEY);
}

}  // namespace Quorvel::Common::Services
