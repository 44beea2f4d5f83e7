#pragma once
// The game-feedback prompt: an alert that offers to send feedback on a
// match.
//
//     int choice = co_await UserFeedbackForms::ReviewGameForm(gameId, "How was it?", "Tell us more.");
//     if (choice == UserFeedbackForms::SEND_FEEDBACK) ...
//
// The body gets "\n\n GameID: <id>" appended when there is a game id. The
// dialog manager is taken from the container at each call; the result is the
// index of the chosen button (0 "SEND FEEDBACK", 1 "BACK"), -1 when the alert
// was closed with its close button. What follows a choice is the caller's.

#include <string>

#include "engine/core/Task.h"

namespace Quorvel::Common::Utils {

class UserFeedbackForms {
public:
    static constexpr int SEND_FEEDBACK = 0;
    static constexpr int BACK = 1;

    // Fails with InvalidOperationException when no dialog manager is bound.
    static Engine::Task<int> ReviewGameForm(std::string gameId, std::string title, std::string body);
    // The alert's text: `body`, then the game id line when there is one.
    static std::string ReviewGameText(const std::string& gameId, const std::string& body);
};

}  // namespace Quorvel::Common::Utils
