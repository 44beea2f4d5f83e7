#pragma once
// LoadingScreen: the full-screen busy indicator with one line of text and a
// spinner. Only the screen manager makes and removes it (ShowLoading,
// HideLoading, ChangeLoadingText). A loading screen still open after
// delayCheckMs is reported once in the log: at Warn while a match runs,
// at Error otherwise.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class LoadingScreen : public ScreenView<> {
public:
    static constexpr float DISMISS_TRANSITION_DURATION = 0.3f;

    // Whether a match is running: the start-up's engine-load hook points it
    // at the game session's active runner (the views cannot see the games).
    static inline std::function<bool()> IsMatchRunning;

    Engine::Ref<Engine::Text> textElement;
    int delayCheckMs = 10000;

    void OnStart() override;
    void OnTeardown() override;
    void ChangeText(const std::string& text);
    // Dismisses with a short leave transition.
    Engine::Task<void> DismissLoading();
    bool IsDestroyed() const { return isDestroyed; }

private:
    static Engine::Task<void> FreezeCheck(Engine::Ref<LoadingScreen> screen, int delayMs);

    Utils::Logger logger = Utils::Logger::GetLogger<LoadingScreen>();
    bool isDestroyed = false;
};

}  // namespace Quorvel::Common::Views
