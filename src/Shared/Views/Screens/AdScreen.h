#pragma once
// AdScreen: the full-screen cover the ad service puts on the screen stack
// while an interstitial ad plays on top of it. It reads "Loading…" when it
// starts and "Complete." once the ad has ended or none could be shown; the
// ad service closes it with DismissFullscreen and waits its TransitionDuration.
// RegisterTemplate adds its layout under TEMPLATE_KEY.

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class AdScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "AdScreen";
    static constexpr const char* LOADING_TEXT = "Loading\u2026";
    static constexpr const char* COMPLETE_TEXT = "Complete.";

    Engine::Ref<Engine::Text> placeHolderText;

    void OnStart() override;
    void AdComplete();
    void ErrorLoadingAd();
    void DismissFullscreen();
    std::string PlaceholderText() const;

    // Registers (or replaces) the "AdScreen" template.
    static void RegisterTemplate();

private:
    void SetText(const std::string& text);
};

}  // namespace Quorvel::Common::Views
