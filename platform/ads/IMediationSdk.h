#pragma once
// The interstitial ad network as the ad service sees it: set-up, loading and
// showing of ad units, and the events the network raises. Every event names
// the ad unit it is about; the two failures also carry the network's error.
// Events are raised on the main thread.

#include <string>

#include "engine/core/Event.h"

namespace Platform {

struct AdError {
    int code = 0;
    std::string message;
};

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    Engine::Event<> SdkInitialized;
    Engine::Event<const std::string&> InterstitialLoaded;
    Engine::Event<const std::string&, const AdError&> InterstitialLoadFailed;
    Engine::Event<const std::string&> InterstitialDisplayed;
    Engine::Event<const std::string&> InterstitialClicked;
    Engine::Event<const std::string&> InterstitialHidden;
    Engine::Event<const std::string&, const AdError&> InterstitialDisplayFailed;
    Engine::Event<const std::string&> InterstitialRevenuePaid;

    // Both may throw when the network cannot be set up.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;
};

}  // namespace Platform
