/*
 * Turns a server error code or an HTTP status into the title and body of an error dialog.
 * LocalizedErrCode and LocalizedStatusCode are separate ways in, reached through
 * NetworkException's ErrorCodeTexts and StatusTexts; neither calls the other. Both have a
 * fallback, so a value without its own wording still gives a title and a body. StatusName supplies
 * the word that LocalizedStatusCode puts after the number. Nothing is stored between calls, and
 * the texts are fixed English.
 */
#include "src/Shared/Networking/NetworkLocalization.h"

#include <fmt/format.h>

namespace Quorvel::Common::Networking {
namespace {

// Editing either constant changes the body of each error code that returns it. LocalizedStatusCode
// spells out its own copy of the first sentence and would not follow.
constexpr const char* LATER = "Please try again later.";
constexpr const char* AGAIN = "Please try again.";

}  // namespace

NetworkLocalization::Text NetworkLocalization::LocalizedErrCode(ErrCode errCode) {
    using E = ErrCode;
    // The switch has a default, so compilers normally do not warn about an enumerator without a
    // case. A new ErrCode needs its case added by hand, or players see the fallback text with the
    // enumerator's name.
    switch (errCode) {
        case E::PhoneNumberInvalid:
            // The digit count is only wording here, as are the length limits in the next case. If
            // the rules for phone numbers or usernames change, these sentences have to be changed
            // with them.
            return {"Invalid phone number", "Phone number must be 10 digits. Please try again."};
        case E::UsernameInvalid:
            // Adjacent literals are joined into one string, so each piece has to end with its own
            // space; without it "periods and" would run into "underscores". The same holds for the
            // other long bodies below.
            return {"Invalid username",
                    "Usernames must be between 3 and 12 characters and can only include letters, numbers, "
                    "periods and "
                    "underscores."};
        case E::UsernameInUse:
            // Shares its title with UsernameInvalid; only the body tells the player that the name
            // is well formed but taken.
            return {"Invalid username", "Sorry, that username has already been taken. Try another."};
        case E::UpdateFailure:
            return {"Update Failure", LATER};
        case E::UserNotFound:
            return {"User Not Found", LATER};
        case E::PercentageInvalid:
            return {"Percentage Invalid", LATER};
        case E::AccountInsufficient:
            return {"Account Insufficent", LATER};
        case E::CognitoError:
            return {"Cognito Error", LATER};
        case E::PhoneNumberUnconfirmed:
            return {"Phone Number Unconfirmed", LATER};
        case E::AlreadyRegistered:
            return {"Already Registered", LATER};
        case E::InviteCodeInvalid:
            return {"Not a valid invite code", "Check with your friend and try again."};
        case E::AlreadyPlaying:
            return {"Already Playing", LATER};
        case E::NotAdmitted:
            return {"Not Admitted", LATER};
        case E::NotPlaying:
            return {"Not Playing", LATER};
        case E::AdmissionExpired:
            return {"Admission Expired", LATER};
        case E::NotQueued:
            return {"Not Queued", LATER};
        case E::AuthError:
            return {"Auth Error", LATER};
        case E::CashOutInvalidState:
            return {"Cashout Invalid State", LATER};
        case E::IncompatibleClientVersion:
            return {"Incompatible Client Version", LATER};
        case E::IncompatibleServerVersion:
            return {"Incompatible Server Version", LATER};
        case E::PayeeInvalid:
            return {"Payee Invalid", LATER};
        case E::InternalError:
            return {"An internal error occurred", LATER};
        case E::InvalidQueryParams:
            return {"Invalid query parameters", LATER};
        case E::AmountInvalid:
            return {"Amount is invalid", AGAIN};
        case E::GameNotPlayable:
            return {"Game is not playable", AGAIN};
        case E::AdError:
            return {"An error occurred with the ad", AGAIN};
        // HandleError turns this code into UserSuspended when it comes with status 401 and the
        // request does not ask for a retry. With status 400 it stays an ordinary final failure.
        case E::UserIneligible:
            return {"The selected player is invalid", AGAIN};
        // Timeouts and used-up retries look the same to the player. The exact code is still in the
        // exception's "ErrCode" data entry, which is where to tell the five apart.
        case E::TransactionTimeout:
        case E::DocumentTimeout:
        case E::CommitTransactionRetriesExceeded:
        case E::TransactionRetriesExceeded:
        case E::DocumentRetriesExceeded:
            return {"The request timed out", AGAIN};
        case E::OCCVersionMismatch:
            return {"Version Mismatch", LATER};
        case E::NoDeviceId:
            return {"No Device ID", AGAIN};
        case E::MultiDevicePlay:
            return {"Account In Use on Other Device", LATER};
        case E::InvalidLeaderboardType:
            return {"The leaderboard type is invalid", AGAIN};
        case E::InvalidLevelRequest:
            return {"Selected level is invalid", AGAIN};
        // Stacked labels share one return, so a code that needs its own wording must be taken out
        // of the group and given a separate case.
        case E::InvalidPowerUp:
        case E::NoPowerUpAvailable:
        case E::NoPenniesAvailable:
            return {"The selected action is not available", LATER};
        case E::InvalidInviter:
            return {"Username not found", "Please try again"};
        case E::InvalidQuantity:
            return {"The selected amount is invalid", AGAIN};
        case E::LevelTooHigh:
            return {"Invalid level", AGAIN};
        case E::AlreadyInvited:
            return {"You've already invited that player", AGAIN};
        // A daily limit, so the body names tomorrow instead of using one of the shared closing
        // sentences.
        case E::GlobalPennyCapExceeded:
            return {"Oops, hold up!",
                    "We're growing a bit faster than we can handle right now, so we need to hold off on "
                    "handing out "
                    "new tokens for today. Try again tomorrow."};
        case E::SessionNotFound:
        case E::GameNotFound:
            return {"Game not found", LATER};
        // Whether the opponent is ineligible, not playing, not found or misnamed, the player gets
        // one text and is not told which it was.
        case E::OpponentIneligible:
        case E::OpponentNotPlaying:
        case E::OpponentNotFound:
        case E::OpponentUsernameInvalid:
            return {"The selected opponent is invalid", AGAIN};
        case E::DuplicateChallenge:
            return {"Game in Progress",
                    "This player has already challenged you to a new game. Accept or decline their challenge "
                    "before "
                    "starting a new one."};
        case E::InvalidSession:
        case E::NoSessionId:
        case E::NoGameForSession:
        case E::AmountMismatch:
        case E::OpponentGameUnavailable:
            return {"Something went wrong with this game", LATER};
        // Worded as a matter of balance, whereas GameUnavailable and LevelLockedByRank below speak
        // of rank. The three are kept apart because the player has to do something different.
        case E::NotAtLevel:
            return {"Not enough balance to accept", "Increase your balance in order to accept this matchup."};
        case E::GameUnavailable:
            return {"Game Locked",
                    "In order to join, keep playing to increase your Player Rank and unlock this game."};
        // GetRequestError reads codes from 400 and 401 bodies only, so a plain 503 reply does not
        // lead here. Its status text would be "Network error 503 ServiceUnavailable".
        case E::ServerMaintenanceDowntime:
            return {"Server Update",
                    "We are currently updating the server with some new features and fixes. We'll get back "
                    "up and "
                    "running as soon as we can. Thanks for your patience."};
        case E::SessionsExceeded:
            return {
                "Maxed on Matchups",
                "You've reached the maximum number of concurrent Matchup games. Complete some existing games "
                "before challenging someone new."};
        case E::LevelLockedByRank:
            return {"Level Locked", "Your Rank is too low to play at this level."};
        // The text names one feature, the Mega Wheel, so using this code for another rank limit
        // would show the player unrelated words.
        case E::RankTooLow:
            return {"Unlock the Mega Wheel!",
                    "Keep playing to up your Player Rank to unlock the Mega Spin wheel."};
        case E::GoalNotFound:
        case E::GoalNotCompleted:
            return {"Unable to claim reward", LATER};
        case E::FirebaseTokenMissing:
            return {"Firebase device registration token is not provided", LATER};
        case E::FirebaseTopicMissing:
            return {"Firebase topic name is not defined", LATER};
        // The reasons for a refused join are merged into one text. The next group does the same
        // for prizes, so the wording follows what the player tried to do and not why it failed.
        case E::SpecialEventIdInvalid:
        case E::SpecialEventNotRunning:
        case E::SpecialEventClosed:
        case E::SpecialEventNotJoinable:
        case E::SpecialEventAlreadyJoined:
            return {"Unable to join", LATER};
        case E::SpecialEventNotClaimable:
        case E::NotSpecialEventWinner:
            return {"Unable to claim prize", LATER};
        case E::InvalidItem:
        case E::ItemNotAvailable:
            return {"Unable to use item", LATER};
        // This limit counts the events of all players together, while UserEventCapExceeded counts
        // one player's own. Only the latter can be cured by finishing a tourney, and its body says
        // so.
        case E::GlobalEventCapExceeded:
            return {"Global Private Tourney limit reached",
                    "Private Tourneys are still a new feature, so we are only allowing a limited number of "
                    "them to be "
                    "active at any one time. Please try again later."};
        case E::UserEventCapExceeded:
            return {"Personal Private Tourney limit reached",
                    "Private Tourneys are still a new feature, so we are only allowing a limited number of "
                    "active "
                    "events per player. Complete one or more of your current Private Tourneys before "
                    "creating a new "
                    "one."};
        case E::UserIsNotCreator:
            return {"Not the Creator", "Only the creator is allowed to start the event."};
        default:
            break;
    }
    // Reached by None, which has no case above, and by any enumerator without one. Putting the
    // name in the title lets a player's screenshot identify the code.
    return {fmt::format("Unexpected error {}", EnumToString(errCode)), LATER};
}

// Gives the name as a single word without spaces, for example 404 as "NotFound". The result ends
// up in a dialog title, so renaming an entry changes what players see.
std::string NetworkLocalization::StatusName(int statusValue) {
    switch (statusValue) {
        case 100:
            return "Continue";
        case 101:
            return "SwitchingProtocols";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 203:
            return "NonAuthoritativeInformation";
        case 204:
            return "NoContent";
        case 205:
            return "ResetContent";
        case 206:
            return "PartialContent";
        case 300:
            return "MultipleChoices";
        case 301:
            return "MovedPermanently";
        case 302:
            return "Found";
        case 303:
            return "SeeOther";
        case 304:
            return "NotModified";
        case 305:
            return "UseProxy";
        // HTTP reserves 306 and no longer uses it, hence the name.
        case 306:
            return "Unused";
        case 307:
            return "TemporaryRedirect";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 402:
            return "PaymentRequired";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 406:
            return "NotAcceptable";
        case 407:
            return "ProxyAuthenticationRequired";
        case 408:
            return "RequestTimeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "LengthRequired";
        case 412:
            return "PreconditionFailed";
        case 413:
            return "RequestEntityTooLarge";
        case 414:
            return "RequestUriTooLong";
        case 415:
            return "UnsupportedMediaType";
        case 416:
            return "RequestedRangeNotSatisfiable";
        case 417:
            return "ExpectationFailed";
        // The list is not continuous: 418 to 425 and 427 to 499 have no entry, so 429 comes back
        // as the text "429".
        case 426:
            return "UpgradeRequired";
        case 500:
            return "InternalServerError";
        case 501:
            return "NotImplemented";
        case 502:
            return "BadGateway";
        case 503:
            return "ServiceUnavailable";
        case 504:
            return "GatewayTimeout";
        case 505:
            return "HttpVersionNotSupported";
        default:
            // The number itself stands in for a name, so the result is never empty.
            return std::to_string(statusValue);
    }
}

NetworkLocalization::Text NetworkLocalization::LocalizedStatusCode(int statusValue) {
    // Both statuses are answered before a name is looked up, so their dialog shows neither the
    // number nor the words "Unauthorized" or "Forbidden".
    if (statusValue == 401 || statusValue == 403) {
        return {"Not allowed", "Please make sure you are logged in and try again."};
    }
    // Status 404 gives the title "Network error 404 NotFound". Status 0, which stands for no
    // reply, also comes through here and gives "Network error 0 0", as StatusName has no entry for
    // it.
    return {fmt::format("Network error {} {}", statusValue, StatusName(statusValue)),
            "Please try again later."};
}

}  // namespace Quorvel::Common::Networking
