#pragma once
// IAdService: Interstitial ads: Init starts the ad service for the given interstitial slot id.

#include <string>

#include "src/Shared/ApplicationConfigData.h"

namespace Quorvel::Common::Services {

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Init(const ApplicationConfigData& appConfigData, const std::string& interstitialAdId) = 0;
};

}  // namespace Quorvel::Common::Services
