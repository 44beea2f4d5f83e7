/*
 * Asks the player to confirm the entered value in an alert, waits for the answer, records it in
 * the form data and closes the screen on a yes.
 */
#include "src/Shared/Views/Screens/SingleInputFormScreen.h"

#include <vector>

#include "engine/ui/RichText.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/InvalidOperationException.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views {

Engine::Task<void> SingleInputFormScreen::ConfirmInput() {
    auto dialogs = Services::ServiceLocator::Get<DialogManager>();
    if (!dialogs) throw Utils::InvalidOperationException("No dialog manager to confirm the entry");
    auto data = State;
    if (!data) co_return;
    // The screen may be destroyed while the alert is open; the answer is still recorded in data,
    // and only Dismiss needs the screen.
    Engine::Ref<SingleInputFormScreen> self(this);
    const std::string body = Utils::Format(data->ConfirmationBodyTextFormat,
                                           Engine::RichText::Escape(data->InputValue.value_or("")));
    const std::vector<std::string> labels{data->PositiveConfirmationButtonText,
                                          data->NegativeConfirmationButtonText};
    const int answer = co_await dialogs->ShowAlertAsync(data->ConfirmationHeaderText, body, labels);
    // The answer is an index into labels: 0 is the positive button, and anything else counts as
    // not confirmed.
    data->InputConfirmed = answer == 0;
    if (data->InputConfirmed && self) self->Dismiss();
}

}  // namespace Quorvel::Common::Views
