#pragma once
// DialogManager: the app's stack of dialogs. An alert is a SimpleDialog
// shown on the stack; a caller keeps the dialog, awaits its SelectionTask
// (which button: 0, 1, ... in the order given, -1 for the close button) or
// its LifetimeTask (closed at all).
//
// Alerts built from labels show a close button exactly when they have two or
// more labels. ShowError shows the error dialog for an exception (texts by
// ErrorDialogTexts, escaped: they may come from the server) with a single
// "OK", and shows nothing for a cancellation; it is also the error dialog of
// the standard exception handling, installed when the manager is created.
//
// Trap: the title, body and extra text of ShowAlert are rich text (amounts
// carry their currency sprites). Text from the server, the player or an
// exception goes in through Engine::RichText::Escape at the call.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/Shared/IErrorDialogPresenter.h"
#include "src/Shared/Views/Carousel/Carousel.h"
#include "src/Shared/Views/Carousel/CarouselData.h"
#include "src/Shared/Views/Dialogs/ButtonData.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/ViewManager.h"

namespace Quorvel::Common::Views {

class DialogManager : public ViewManager<View>, public Utils::IErrorDialogPresenter {
public:
    static constexpr const char* OK_LABEL = "OK";

    Engine::Ref<SimpleDialog> SimpleDialogTemplate;
    Engine::Ref<Carousel> CarouselDialogTemplate;

    // The core alert.
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                            Engine::GameObject* child, bool strictlyUseXClose,
                            bool useSecondaryForFirstButton, const std::vector<ButtonData>& buttons);
    SimpleDialog* ShowAlertWithExtra(const std::string& title, const std::string& body,
                                     const std::string& extra, bool useXClose, Engine::GameObject* child,
                                     bool strictlyUseXClose, bool useSecondaryForFirstButton,
                                     const std::vector<ButtonData>& buttons);
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                            Engine::GameObject* child, bool useSecondaryForFirstButton,
                            const std::vector<ButtonData>& buttons) {
        return ShowAlert(title, body, useXClose, child, false, useSecondaryForFirstButton, buttons);
    }
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, bool useXClose,
                            Engine::GameObject* child, const std::vector<ButtonData>& buttons) {
        return ShowAlert(title, body, useXClose, child, false, false, buttons);
    }
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body, Engine::GameObject* child,
                            const std::vector<std::string>& labels);
    SimpleDialog* ShowAlert(const std::string& title, const std::string& body,
                            const std::vector<std::string>& labels = {}) {
        return ShowAlert(title, body, nullptr, labels);
    }
    // The index of the button pressed, -1 for the close button.
    Engine::Task<int> ShowAlertAsync(const std::string& title, const std::string& body,
                                     const std::vector<std::string>& labels) {
        return ShowAlertAsync(title, body, nullptr, labels);
    }
    Engine::Task<int> ShowAlertAsync(const std::string& title, const std::string& body,
                                     Engine::GameObject* child, const std::vector<std::string>& labels);

    // Shows the error alert now; the task completes when it closes.
    Engine::Task<void> ShowError(std::exception_ptr exception,
                                 std::optional<std::string> context = std::nullopt) override;
    Engine::Task<void> ShowError(const std::exception& exception,
                                 std::optional<std::string> context = std::nullopt);

    // Shows the card carousel with one card per entry; onDismissed runs when
    // it closes. A carousel without a card template of its own makes its
    // cards from SimpleDialogTemplate.
    Carousel* ShowCards(const CarouselData& carouselData, Callback onDismissed = {});

protected:
    void OnCreated() override;

private:
    static Engine::Task<int> AwaitSelection(Engine::TaskCompletionSource<int> selection);
    static Engine::Task<void> AwaitLifetime(Engine::TaskCompletionSource<bool> lifetime);
    Engine::Task<void> ShowErrorTexts(const std::string& title, const std::string& body);
};

}  // namespace Quorvel::Common::Views
