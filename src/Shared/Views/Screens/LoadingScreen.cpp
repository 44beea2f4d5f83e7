/*
 * Shows a busy text and starts a one-shot timer that logs if the screen is still there when it
 * ends. The timer holds only a Ref, and OnTeardown sets the flag that silences it.
 */
#include "src/Shared/Views/Screens/LoadingScreen.h"

#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Views {

void LoadingScreen::OnStart() {
    // No back arrow: the ScreenView start (which binds it) does not run.
    ClearNavigationBar();
    Engine::Spawn(FreezeCheck(Engine::Ref<LoadingScreen>(this), delayCheckMs));
}

Engine::Task<void> LoadingScreen::FreezeCheck(Engine::Ref<LoadingScreen> screen, int delayMs) {
    co_await Engine::Delay(delayMs);
    const std::string message = "LoadingScreen has been open for more than " + std::to_string(delayMs);
    if (!screen || screen->isDestroyed) co_return;
    // An unset hook counts as no match running, so the report goes out at Error.
    if (IsMatchRunning && IsMatchRunning()) {
        screen->logger.Warn(message);
    } else {
        screen->logger.Error(message);
    }
}

void LoadingScreen::OnTeardown() {
    isDestroyed = true;
}

void LoadingScreen::ChangeText(const std::string& text) {
    if (textElement) textElement->SetText(text);
}

Engine::Task<void> LoadingScreen::DismissLoading() {
    // Set before Dismiss so that the leave transition uses it. The returned task is already
    // complete; HideLoading hands out LifetimeTask instead.
    TransitionDuration = DISMISS_TRANSITION_DURATION;
    Dismiss();
    return Engine::CompletedTask();
}

}  // namespace Quorvel::Common::Views
