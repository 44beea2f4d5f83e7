#include "platform/ads/DesktopMediationSdk.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Platform {

namespace {
// Runs `then` after `seconds` on the frame clock, unless the network is gone.
template <typename F>
void After(double seconds, std::weak_ptr<bool> alive, F then) {
    Engine::Spawn([](double s, std::weak_ptr<bool> alive, F then) -> Engine::Task<void> {
        co_await Engine::DelaySeconds(s);
        if (!alive.expired()) then();
    }(seconds, std::move(alive), std::move(then)));
}
}  // namespace

void DesktopMediationSdk::SetSdkKey(const std::string& key) {
    if (key.find_first_not_of(" \t\r\n") == std::string::npos)
        throw std::invalid_argument("The ad network needs an SDK key (the setting AdSdkKey is empty)");
    hasKey = true;
}

void DesktopMediationSdk::InitializeSdk() {
    if (!hasKey) throw std::logic_error("The ad network was initialised before its SDK key was set");
    After(0, alive, [this] { SdkInitialized.Invoke(); });
}

void DesktopMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    After(settings.loadSeconds, alive, [this, adUnitId] {
        if (adUnitId.empty()) {
            InterstitialLoadFailed.Invoke(adUnitId, AdError{ERROR_NO_FILL, "No ad unit id"});
            return;
        }
        ready.insert(adUnitId);
        InterstitialLoaded.Invoke(adUnitId);
    });
}

bool DesktopMediationSdk::IsInterstitialReady(const std::string& adUnitId) {
    return ready.count(adUnitId) > 0;
}

void DesktopMediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    if (!ready.erase(adUnitId)) {
        After(0, alive, [this, adUnitId] {
            InterstitialDisplayFailed.Invoke(adUnitId, AdError{ERROR_NOT_READY, "The ad is not ready"});
        });
        return;
    }
    showing = placement;
    Engine::Log::Info("Placeholder ad shown (placement " + placement + ")");
    After(0, alive, [this, adUnitId] { InterstitialDisplayed.Invoke(adUnitId); });
    After(settings.displaySeconds, alive, [this, adUnitId] {
        showing.clear();
        InterstitialHidden.Invoke(adUnitId);
    });
}

}  // namespace Platform
