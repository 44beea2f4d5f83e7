#pragma once
// IAdService: full-screen interstitial ads, one at a time, each tagged with
// the slot that asked for it. Loads are started in the background and never
// awaited by their callers; a show runs the whole flow (server calls for a
// NewPenny ad, the cover screen, the ad) and yields whether it went well.

#include <stdexcept>
#include <string>

#include "engine/core/Task.h"
#include "src/Shared/ApplicationConfigData.h"

namespace Quorvel::Common::Services {

// The slot that asked for an ad; its name is the placement given to the ad network.
enum class AdSlots { None = 0, NewPenny = 1, PostGame = 2 };

const char* AdSlotName(AdSlots slot);

// A failure of the ad network itself, told apart from server failures.
class AdNetworkException : public std::runtime_error {
public:
    explicit AdNetworkException(const std::string& message) : std::runtime_error(message) {}
};

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Init(const ApplicationConfigData& appConfigData, const std::string& interstitialAdId) = 0;
    virtual Engine::Task<bool> LoadInterstitialInBackground(AdSlots adSlotType) = 0;
    virtual Engine::Task<bool> ShowAdInterstitialAsync() = 0;
    virtual bool AdAlreadyInProgress() const = 0;
    virtual bool IsAdLoading() const = 0;
    virtual bool IsAdLoaded() const = 0;
    virtual bool IsShowingAd() const = 0;
    virtual AdSlots GetInterstitialAdSlotLoaded() const = 0;
};

inline const char* AdSlotName(AdSlots slot) {
    switch (slot) {
        case AdSlots::NewPenny:
            return "NewPenny";
        case AdSlots::PostGame:
            return "PostGame";
        case AdSlots::None:
            break;
    }
    return "None";
}

}  // namespace Quorvel::Common::Services
