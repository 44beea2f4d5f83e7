#pragma once
// AppLovinAdService: The ad service of normal runs. No ad network SDK is on the desktop: Init only
// remembers its settings, and no interstitial is ever shown.

#include "src/Shared/Services/IAdService.h"

namespace Quorvel::Common::Services {

class AppLovinAdService final : public IAdService {
public:
    void Init(const ApplicationConfigData& appConfigData, const std::string& interstitialAdId) override {
        timeToWaitForAdToLoad = appConfigData.TimeToWaitForAdToLoad;
        timeToShowAdError = appConfigData.TimeToShowAdError;
        adUnitId = interstitialAdId;
    }
    float timeToWaitForAdToLoad = 0;
    float timeToShowAdError = 0;
    std::string adUnitId;
};

}  // namespace Quorvel::Common::Services
