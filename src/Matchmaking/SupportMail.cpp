/*
 * Composes the mailto links for game feedback and connection errors. Each field is put together as
 * plain text first and escaped once as a whole, while the "?subject=" and "&body=" separators stay
 * outside the escaping so that they keep their meaning in the link.
 */
#include "src/Matchmaking/SupportMail.h"

#include <fmt/format.h>

#include "src/Shared/Utils/ConversionUtils.h"

namespace Quorvel::Common::Views {

namespace {
std::string E(const std::string& text) {
    return Utils::ConversionUtils::EscapeURLNoPlus(text);
}
}  // namespace

std::string SupportMail::GameFeedbackSubject(const std::string& username, const std::string& gameId) {
    const std::string tail = gameId.empty() ? ")" : ", " + fmt::format("GameID: {}", gameId) + ")";
    return "Game Feedback for Quorvel (" + username + tail;
}

std::string SupportMail::GameFeedbackLink(const std::string& email, const std::string& username,
                                          const std::string& gameId) {
    return "mailto:" + E(email) + "?subject=" + E(GameFeedbackSubject(username, gameId));
}

std::string SupportMail::ConnectionErrorLink(const std::string& email, const std::string& username,
                                             const std::string& gameId, const std::string& exception) {
    // The line breaks of the body are escaped along with its text. Context is passed as empty
    // text, so its label ends the body.
    return "mailto:" + E(email) + "?subject=" +
           E(fmt::format("Quorvel Connection Error ({}, GameId: {})", username, gameId)) + "&body=" +
           E(fmt::format("Username: {}\nGameId: {}\nException: {}\nContext: {}", username, gameId, exception, ""));
}

}  // namespace Quorvel::Common::Views
