#pragma once
// DesktopMediationSdk: the desktop's stand-in for an ad network. It serves a
// local placeholder for every ad unit: a load succeeds after `loadSeconds`, a
// show raises "displayed", puts a full-screen placeholder (its own canvas,
// above every other, taking all input) up for `displaySeconds` and then takes
// it down and raises "hidden", as a player closing the ad would. An empty ad unit id
// fails to load, and showing a unit that is not loaded fails to display.
// The key must be set (a non-empty setting) before InitializeSdk, which
// reports the network ready on the next frame. All times run on the frame
// clock, so tests on the virtual clock see them in milliseconds.

#include <memory>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "platform/ads/IMediationSdk.h"

namespace Platform {

struct DesktopAdSettings {
    double loadSeconds = 0.5;
    double displaySeconds = 3.0;
};

class DesktopMediationSdk final : public IMediationSdk {
public:
    explicit DesktopMediationSdk(DesktopAdSettings settings = {}) : settings(settings) {}

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;

    // The placement of the placeholder on screen; empty when none is up.
    const std::string& ShowingPlacement() const { return showing; }
    bool PlaceholderVisible() const { return static_cast<bool>(placeholder); }
    ~DesktopMediationSdk() override;

    // Above the app's own canvases.
    static constexpr int PLACEHOLDER_SORTING_ORDER = 30000;

    static constexpr int ERROR_NO_FILL = 204;
    static constexpr int ERROR_NOT_READY = -24;

private:
    DesktopAdSettings settings;
    bool hasKey = false;
    std::set<std::string> ready;
    std::string showing;
    Engine::Ref<Engine::GameObject> placeholder;
    // Timers hold it weakly: one that fires after the network is gone does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Platform
