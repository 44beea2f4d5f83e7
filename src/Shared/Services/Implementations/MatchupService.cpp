/*
 * Sorts a user's challenge sessions into two maps keyed by opponent name and words the status line
 * of a session or a finished match-up. GetSessions chooses the map from a session's status and,
 * while it is being played, from whether action is required. The two GetLocalizedStatus overloads
 * each read one record against the time service, and nothing is kept between calls, so their texts
 * hold only for the moment of the call.
 */
#include "src/Shared/Services/Implementations/MatchupService.h"

#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Services {

using Networking::GameEndStatus;
using Networking::NWNulls;
using Networking::NWUser;
using Networking::PLAYER_STATUS;

std::pair<MatchupService::SessionsByOpponent, MatchupService::SessionsByOpponent> MatchupService::GetSessions(
    const NWUser& user) const {
    std::pair<SessionsByOpponent, SessionsByOpponent> rows;
    for (const auto& session : user.Sessions) {
        if (session.Type != Networking::UserPlaySessionType::challenge) continue;
        // Stays null for a status not listed below. Such a session is dropped silently before the
        // name check, so the warning is logged only for sessions that would otherwise be listed.
        SessionsByOpponent* row = nullptr;
        switch (session.Status) {
            case PLAYER_STATUS::playing:
                row = session.ActionRequired ? &rows.first : &rows.second;
                break;
            case PLAYER_STATUS::received:
            case PLAYER_STATUS::rejected:
            case PLAYER_STATUS::completed:
                // These three go to the first map whatever ActionRequired says.
                row = &rows.first;
                break;
            default:
                break;
        }
        if (!row) continue;
        if (!session.OpponentUsername || session.OpponentUsername->empty()) {
            logger.Warn("Challenge session {0} has no opponent user name; it is left out",
                        session.Id.value_or(""));
            continue;
        }
        (*row)[*session.OpponentUsername].insert(session);
    }
    return rows;
}

std::pair<std::string, bool> MatchupService::GetLocalizedStatus(const NWUser::PlaySession& session) const {
    std::string format = "{0}";
    std::string text;
    double window = 0;
    switch (session.Status) {
        case PLAYER_STATUS::playing:
            // Only a first-round session with no action required reads as sent. It leaves the
            // window at 0, so it gets no expiry text.
            if (session.RoundNumber > 1 || session.ActionRequired) {
                format = "Last move {0} ago";
                window = StateData::AppData.AsyncRoundWarning;
            } else {
                format = "Sent {0} ago";
            }
            break;
        case PLAYER_STATUS::received:
            format = "NEW GAME {0} ago";
            window = StateData::AppData.ChallengeWarning;
            break;
        case PLAYER_STATUS::rejected:
            text = "Challenge declined";
            break;
        case PLAYER_STATUS::completed:
            format = "Ended {0} ago";
            break;
        default:
            break;
    }
    bool expired = false;
    // The window is in milliseconds, and one below 1 turns the warning off. With a window of
    // 3600000, 1800000 left gives "Expiring soon!" and false, exactly 0 gives the same, and -5
    // gives "Game expired" and true.
    if (!NWNulls::IsNull(session.ExpiryTime) && window >= 1) {
        const double timeLeft = (session.ExpiryTime - timeService->UTCNow()).TotalMilliseconds();
        if (timeLeft < window) {
            expired = timeLeft < 0;
            text = expired ? "Game expired" : "Expiring soon!";
        }
    }
    // A text already set, declined or expiry, wins over the time-ago line. An unlisted status ends
    // here with the bare time.
    if (text.empty())
        text = Utils::Format(format, timeService->ConvertToTimeAgoString(session.LastMoveTimestamp()));
    return {text, expired};
}

std::string MatchupService::GetLocalizedStatus(const Networking::NWMatchupResult& matchup,
                                               const std::string& username) const {
    std::string format = "{0}";
    // Without an entry for this user the format stays "{0}", so the line is the time string alone.
    if (const GameEndStatus* status = matchup.EndStatuses.Find(username)) {
        switch (*status) {
            case GameEndStatus::playerDidNotSubmit:
            case GameEndStatus::opponentDidNotSubmit:
            case GameEndStatus::noPlayerSubmission:
            case GameEndStatus::playerFailureToLoad:
            case GameEndStatus::opponentFailureToLoad:
                format = "Forfeited {0} ago";
                break;
            case GameEndStatus::playerRejected:
            case GameEndStatus::opponentRejected:
                format = "Declined {0} ago";
                break;
            case GameEndStatus::scoreTie:
                format = "Tied {0} ago";
                break;
            default:
                format = "{0} ago";
                break;
        }
    }
    return Utils::Format(format, timeService->ConvertToTimeAgoString(matchup.EndedTs));
}

}  // namespace Quorvel::Common::Services
