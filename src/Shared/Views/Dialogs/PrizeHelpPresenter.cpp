/*
 * Forwards prize help requests to the dialog manager and opens the screens that help buttons lead
 * to. Both managers are looked up in the service locator at each call, so nothing is held between
 * calls and a request without its manager does nothing. Screens go through a process-wide map of
 * openers, shared by all presenters, which has to be filled before ShowScreen if a screen is to
 * receive its state.
 */
#include "src/Shared/Views/Dialogs/PrizeHelpPresenter.h"

#include <map>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views {

namespace {

// A function-local static is built on first use, so an opener can be registered even during static
// initialization of another source file.
std::map<std::string, PrizeHelpPresenter::ScreenOpener>& Openers() {
    static std::map<std::string, PrizeHelpPresenter::ScreenOpener> openers;
    return openers;
}

}  // namespace

// Registering a key again replaces its opener. An empty opener is not stored, because calling an
// empty std::function throws.
void PrizeHelpPresenter::SetOpener(const std::string& key, ScreenOpener opener) {
    if (opener) {
        Openers()[key] = std::move(opener);
    } else {
        Openers().erase(key);
    }
}

std::shared_ptr<DialogManager> PrizeHelpPresenter::Dialogs() {
    return Services::ServiceLocator::Get<DialogManager>();
}

void PrizeHelpPresenter::ShowItemHelp(const std::string& title, const std::string& description,
                                      std::shared_ptr<Engine::Sprite> sprite) {
    if (auto dialogs = Dialogs()) dialogs->ShowItemHelp(title, description, std::move(sprite));
}

void PrizeHelpPresenter::ShowSecondaryCurrencyHelp(Action action) {
    if (auto dialogs = Dialogs()) dialogs->ShowSecondaryCurrencyHelp(std::move(action));
}

void PrizeHelpPresenter::ShowMegaJumpHelp(Action action) {
    if (auto dialogs = Dialogs()) dialogs->ShowMegaJumpHelp(std::move(action));
}

void PrizeHelpPresenter::ShowBasicSpinHelp(Action action) {
    if (auto dialogs = Dialogs()) dialogs->ShowBasicSpinHelp(std::move(action));
}

void PrizeHelpPresenter::ShowGemHelp(Action action) {
    if (auto dialogs = Dialogs()) dialogs->ShowGemHelp(std::move(action));
}

void PrizeHelpPresenter::DismissCurrentGroup() {
    if (auto screens = Services::ServiceLocator::Get<ScreenManager>()) screens->DismissCurrentGroup();
}

void PrizeHelpPresenter::ShowScreen(const std::string& screenKey, const std::any& state) {
    auto screens = Services::ServiceLocator::Get<ScreenManager>();
    if (!screens) return;
    if (auto it = Openers().find(screenKey); it != Openers().end()) {
        it->second(*screens, screenKey, state);
        return;
    }
    // Only a state that gets lost is worth a warning; a key opened without state falls through
    // silently.
    if (state.has_value())
        logger.Warn("No screen is registered for {0}; it opens without its state", screenKey);
    screens->Show<ScreenView<>>(screenKey);
}

}  // namespace Quorvel::Common::Views
