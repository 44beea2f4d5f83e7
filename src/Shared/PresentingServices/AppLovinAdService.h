#pragma once
// AppLovinAdService: interstitial ads through the ad network (Platform::
// IMediationSdk), with the "AdScreen" cover beneath a playing ad and, for a
// NewPenny ad, the server told before ("/ads/start") and after
// ("/ads/finish"; the returned user is stored).
//
// One ad at a time, driven by flags: idle -> loading (load asked) -> loaded
// (loaded event) -> watching (show asked) -> on screen (displayed event) ->
// idle (hidden, display failed or load failed, which clear the ad state).
// Every network event is matched against the current ad unit id; an event for
// another id only logs. Waits test their condition at once and then every
// 0.1 s on the frame clock.
//
// Where this service is stricter than a plain reading of the flow:
//  - Init may run again on every start of the entry scene; the network's
//    events are subscribed once, so each event is handled once.
//  - A show with no ad to show (none loaded, or one still loading after the
//    grace time) closes the cover after the error pause and yields false.
//  - A failed "/ads/start" skips the ad and does not post "/ads/finish".
//  - An ad the network does not report ready is waited for at most the grace
//    time (TimeToWaitForAdToLoad); then the ad state is cleared and the show
//    yields false, instead of waiting for an event that never comes.
//  - A load for another slot while an ad is loading or loaded (and not being
//    shown) takes that ad over for the new slot instead of being refused, so
//    an ad that one slot never shows does not block the other. A load for the
//    slot that already holds the ad, or for None, is refused.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "platform/ads/IMediationSdk.h"
#include "src/Shared/Services/IAdService.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Views {
class AdScreen;
}

namespace Quorvel::Common::Services {

class AppLovinAdService final : public IAdService {
public:
    explicit AppLovinAdService(std::shared_ptr<Platform::IMediationSdk> sdk);
    ~AppLovinAdService() override;

    void Init(const ApplicationConfigData& appConfigData, const std::string& interstitialAdId) override;
    Engine::Task<bool> LoadInterstitialInBackground(AdSlots adSlotType) override;
    Engine::Task<bool> ShowAdInterstitialAsync() override;
    bool AdAlreadyInProgress() const override;
    bool IsAdLoading() const override { return isInterstitialLoading; }
    bool IsAdLoaded() const override { return hasInterstitialAdLoaded; }
    bool IsShowingAd() const override { return isWatchingInterstitialAd; }
    AdSlots GetInterstitialAdSlotLoaded() const override { return currentlyLoadedInterstitialAdSlot; }

    bool SdkInitialized() const { return sdkInitialized; }
    bool HasFinishedLatestAd() const { return hasFinishedLatestAd; }
    bool AdViewOn() const { return adViewOn; }
    const std::optional<std::string>& CurrentInterstitialAdId() const { return currentInterstitialAdId; }

    static constexpr double CONDITION_POLL_SECONDS = 0.1;

private:
    Engine::Task<void> WaitUntil(std::function<bool()> condition);
    Engine::Task<bool> AttemptToShowInterstitialAd(AdSlots slot);
    Engine::Task<void> ShowErrorOnAdForTime(std::string text);
    Engine::Task<void> BeginAd();
    Engine::Task<void> FinishAd();
    void ShowAdView();
    Engine::Task<void> HideAdView();
    void ClearAdState();
    void OnSdkInitialized();
    bool IsCurrent(const std::string& adUnitId) const;

    std::shared_ptr<Platform::IMediationSdk> sdk;
    std::string interstitialAdId;
    float timeToWaitForAdToLoad = 0;
    float timeToShowAdError = 0;
    AdSlots currentlyLoadedInterstitialAdSlot = AdSlots::None;
    std::optional<std::string> currentInterstitialAdId;
    bool isInterstitialLoading = false;
    bool hasInterstitialAdLoaded = false;
    bool isWatchingInterstitialAd = false;
    bool hasFinishedLatestAd = false;
    bool sdkInitialized = false;
    bool adViewOn = false;
    Engine::Ref<Views::AdScreen> adScreenInstance;

    Engine::Subscription initializedSubscription;
    std::vector<Engine::Subscription> adSubscriptions;
    Utils::Logger logger = Utils::Logger::GetLogger<AppLovinAdService>();
};

}  // namespace Quorvel::Common::Services
