/*
 * Plays an ad network locally: a load marks a unit ready after a delay, and a show uses up that
 * mark and puts a placeholder object on screen for a set time. Load and show outcomes are raised
 * as events from timers, not inside the call that asked for them. The set of ready units links the
 * two halves, so one load pays for one show.
 */
#include "platform/ads/DesktopMediationSdk.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Platform {

namespace {
// Runs `then` after `seconds` on the frame clock, unless the network is gone.
template <typename F>
void After(double seconds, std::weak_ptr<bool> alive, F then) {
    // The lambda captures nothing and takes its state as parameters: a coroutine keeps parameters
    // in its own frame, while captures would be gone with the temporary closure before the delay
    // is over.
    Engine::Spawn([](double s, std::weak_ptr<bool> alive, F then) -> Engine::Task<void> {
        co_await Engine::DelaySeconds(s);
        if (!alive.expired()) then();
    }(seconds, std::move(alive), std::move(then)));
}
Engine::GameObject* MakePlaceholder(const std::string& placement) {
    using Engine::RectTransform;
    auto* root = Engine::GameObject::Create<RectTransform>("PlaceholderAd");
    root->AddComponent<Engine::Canvas>()->SetSortingOrder(DesktopMediationSdk::PLACEHOLDER_SORTING_ORDER);
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    // Scene changes leave the object alive, so it stays until the hide timer or the destructor
    // destroys it.
    Engine::GameObject::DontDestroyOnLoad(root);
    auto* back = Engine::GameObject::Create<RectTransform>("Backdrop", root);
    back->GetTransformAs<RectTransform>()->Stretch();
    back->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(58, 28, 92));
    auto* label = Engine::GameObject::Create<RectTransform>("Label", back);
    auto& rect = *label->GetTransformAs<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({900, 300});
    auto* text = label->AddComponent<Engine::Text>();
    text->SetFontSize(60);
    text->SetColor(Engine::Color::White());
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText("Placeholder ad\n" + placement);
    return root;
}

}  // namespace

DesktopMediationSdk::~DesktopMediationSdk() {
    if (placeholder) Engine::GameObject::Destroy(placeholder.Get());
}

void DesktopMediationSdk::SetSdkKey(const std::string& key) {
    // A key made only of blanks counts as empty. The key itself is not stored, only the fact that
    // one was given.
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
    // Erasing tests and uses up readiness in one step: after one load the first show erases 1
    // entry and goes on, a second erases 0 and fails until the unit is loaded again.
    if (!ready.erase(adUnitId)) {
        After(0, alive, [this, adUnitId] {
            InterstitialDisplayFailed.Invoke(adUnitId, AdError{ERROR_NOT_READY, "The ad is not ready"});
        });
        return;
    }
    showing = placement;
    placeholder = Engine::Ref<Engine::GameObject>(MakePlaceholder(placement));
    Engine::Log::Info("Placeholder ad shown (placement " + placement + ")");
    After(0, alive, [this, adUnitId] { InterstitialDisplayed.Invoke(adUnitId); });
    After(settings.displaySeconds, alive, [this, adUnitId] {
        // State is cleared before the event, so a handler already sees no placeholder and may show
        // another ad.
        showing.clear();
        if (placeholder) Engine::GameObject::Destroy(placeholder.Get());
        placeholder = {};
        InterstitialHidden.Invoke(adUnitId);
    });
}

}  // namespace Platform
