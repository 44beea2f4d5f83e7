#pragma once
// The support mails the result screens open: every part of the link is
// URL-escaped (spaces as "%20"), so a name or an error text cannot add
// headers or parameters of its own.

#include <string>

namespace Quorvel::Common::Views {

struct SupportMail {
    static constexpr const char* FAIRNESS_BODY =
        "Quorvel is working to build the largest and fairest tournament online. We take trust and fairness very "
        "seriously, and are impartial about game outcomes between players. If you suspect any cheating or bugs "
        "that impacted this game, contact us with the details and we'll review it.";

    // "Game Feedback for Quorvel (NAME)" or "(NAME, GameID: ID)".
    static std::string GameFeedbackSubject(const std::string& username, const std::string& gameId);
    static std::string GameFeedbackLink(const std::string& email, const std::string& username,
                                        const std::string& gameId);
    static std::string ConnectionErrorLink(const std::string& email, const std::string& username,
                                           const std::string& gameId, const std::string& exception);
};

}  // namespace Quorvel::Common::Views
