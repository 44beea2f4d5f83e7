/*
 * Routes the navigation bar's leading button and the permitted back key through TryDismiss, whose
 * default is Dismiss; that cancels the Screen task scope before the view closes. DismissGroup runs
 * the handlers kept per owner until Cleanup drops them.
 */
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

void ScreenView<void>::OnStart() {
    View::OnStart();
    if (auto* bar = NavigationBar()) {
        Engine::Ref<Engine::Component> self(this);
        leadingPressed = bar->OnLeadingPressed().Add([self] {
            if (auto* screen = dynamic_cast<ScreenView<void>*>(self.Get())) screen->TryDismiss();
        });
    }
}

void ScreenView<void>::OnTeardown() {
    leadingPressed.Reset();
}

void ScreenView<void>::Dismiss() {
    if (EnableCancelScreenScope) {
        auto scopes = ScopedExecutionService
                          ? ScopedExecutionService
                          : Services::ServiceLocator::Get<Services::IScopedExecutionService>();
        if (scopes) scopes->CancelScope(Services::TaskScope::Screen);
    }
    View::Dismiss();
}

void ScreenView<void>::Cleanup() {
    View::Cleanup();
    dismissGroupHandlers.clear();
}

bool ScreenView<void>::HandleBackButton() {
    if (AllowBackButtonDismissal) TryDismiss();
    return true;
}

void ScreenView<void>::OnDismissGroupRequested(const void* owner, std::function<void()> onDismissGroup) {
    // Erased first because emplace keeps an existing entry; an empty function therefore just
    // unsubscribes the owner.
    dismissGroupHandlers.erase(owner);
    if (onDismissGroup) dismissGroupHandlers.emplace(owner, std::move(onDismissGroup));
}

void ScreenView<void>::DismissGroup() {
    // Iterates over a copy, since a handler may close this screen and Cleanup would clear the map
    // mid-loop.
    auto handlers = dismissGroupHandlers;
    for (auto& [owner, handler] : handlers) handler();
}

void ScreenView<void>::SetTitleText(const std::string& title) {
    if (auto* bar = NavigationBar()) bar->SetTitle(title);
}

}  // namespace Quorvel::Common::Views
