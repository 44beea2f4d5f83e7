/*
 * Appends the game id to the feedback text and shows it as an alert, with the pressed button's
 * index as the result.
 */
#include "src/Shared/Views/Dialogs/UserFeedbackForms.h"

#include <vector>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/InvalidOperationException.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Utils {

std::string UserFeedbackForms::ReviewGameText(const std::string& gameId, const std::string& body) {
    if (gameId.empty()) return body;
    return body + "\n\n " + Format("GameID: {0}", gameId);
}

// The strings come by value so they stay alive in the coroutine while the alert is open.
Engine::Task<int> UserFeedbackForms::ReviewGameForm(std::string gameId, std::string title, std::string body) {
    auto dialogs = Services::ServiceLocator::Get<Views::DialogManager>();
    if (!dialogs) throw InvalidOperationException("No dialog manager to show the feedback form");
    // Order matters: the position here is the returned index, so it must match SEND_FEEDBACK and
    // BACK.
    const std::vector<std::string> buttons{"SEND FEEDBACK", "BACK"};
    const std::string text = ReviewGameText(gameId, body);
    const int choice = co_await dialogs->ShowAlertAsync(title, text, buttons);
    co_return choice;
}

}  // namespace Quorvel::Common::Utils
