/*
 * Checks how a failed request is described, from the error record and exception down to the texts
 * a player sees. A fake request supplies a fixed caller identity, which NetworkException combines
 * with status, codes and URL into ordered, typed data entries and a detailed message. Tables then
 * pin the names and texts for error codes and HTTP statuses. The last test follows real exceptions
 * into the dialog and shows which of these texts is chosen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/Shared/ApplicationError.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/ErrCode.h"
#include "src/Shared/Networking/NWError.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/NetworkLocalization.h"

using namespace Quorvel::Common::Networking;
using Quorvel::Common::ApplicationError;

namespace {

// Stands in for a real request with constant answers, so that whole messages can be compared
// exactly. Only the trace and the member are fields, which lets a test empty them and see how
// missing caller details are handled.
struct FakeRequest : IRequestIdentity {
    std::string Id() const override { return "0f8fad5b-d9cb-469f-a165-70867728950e"; }
    std::string StackTrace() const override { return trace; }
    std::string CallerMember() const override { return member; }
    std::string Filepath() const override { return "src/Shell/HomeScreen.cpp"; }
    int LineNumber() const override { return 42; }
    std::string trace = "HomeScreen::Refresh";
    std::string member = "Refresh";
};

}  // namespace

// The server's part comes from the error record and the caller's part from the request; the
// application error and the fatal flag are passed separately. The test follows these values into
// the accessors, the data entries and the detailed message.
TEST(ErrorModelTest, ExceptionFromAnErrorRecordCarriesEverything) {
    FakeRequest request;
    NWError error("Username taken", "https://host/v1/users/activate", 400, ErrCode::UsernameInUse, "stack");
    NetworkException ex(error, request, ApplicationError::LoginRequired, true);
    EXPECT_EQ(ex.Message(), "Username taken");
    EXPECT_EQ(ex.StatusCode(), 400);
    EXPECT_EQ(ex.ErrCode(), ErrCode::UsernameInUse);
    EXPECT_EQ(ex.ApplicationError(), ApplicationError::LoginRequired);
    EXPECT_TRUE(ex.IsFatal());
    // The exception gives back a record equal to the one it was built from, so a handler can still
    // reach the original error.
    EXPECT_EQ(ex.NWError(), error);
    // Text renders an entry whatever its stored type: enumerations by member name, the flag as
    // "True" with a capital, and numbers as digits.
    EXPECT_EQ(ex.Data().Text("Message"), "Username taken");
    EXPECT_EQ(ex.Data().Text("ErrCode"), "UsernameInUse");
    EXPECT_EQ(ex.Data().Text("ApplicationError"), "LoginRequired");
    EXPECT_EQ(ex.Data().Text("IsFatal"), "True");
    EXPECT_EQ(ex.Data().Text("CallerLineNumber"), "42");
    EXPECT_EQ(ex.Data().Text("Id"), request.Id());

    // The message comes first without a label, then one labelled value on each line. Id follows
    // straight after it here, although the data entries put the request's keys last. CalledFrom is
    // the stack text of the error record, while CallerTrace comes from the request.
    EXPECT_EQ(ex.DetailedMessage(),
              "Username taken\nId: 0f8fad5b-d9cb-469f-a165-70867728950e\nURL: https://host/v1/users/activate"
              "\nStatusCode: 400\nErrCode: UsernameInUse\nApplicationError: LoginRequired\nIsFatal: True"
              "\nCalledFrom: stack\nCallerMember: Refresh\nCallerLineNumber: 42"
              "\nCallerFilepath: src/Shell/HomeScreen.cpp\nCallerTrace: HomeScreen::Refresh");
    // The switch is read when Message is called, so it can be turned on and off on an existing
    // exception. Turning it off brings the plain text back.
    ex.EnableDetailedMessage = true;
    EXPECT_EQ(ex.Message(), ex.DetailedMessage());
    ex.EnableDetailedMessage = false;
    EXPECT_EQ(ex.Message(), "Username taken");
    // Checked with the switch off, when what() gives the plain message too.
    EXPECT_STREQ(ex.what(), "Username taken");
}

// The entries come in the order the constructors write them, each value with
// its own type, for each of the three forms.
TEST(ErrorModelTest, DataEntriesKeepTheirOrderAndTypes) {
    FakeRequest request;
    NWError error("Username taken", "https://host/v1/users/activate", 400, ErrCode::UsernameInUse, "stack");
    // One exception for each constructor: from an error record, from raw values, and around
    // another exception. The last two omit the application error and the fatal flag, yet entries
    // for both are still expected.
    const NetworkException fromRecord(error, request, ApplicationError::LoginRequired, true);
    const NetworkException fromValues("Not found", "u", "c", request, 404, ErrCode::GameNotFound);
    const NetworkException around(std::make_exception_ptr(std::runtime_error("x")), "failed", "u", "c",
                                  request);
    using Keys = std::vector<std::string>;
    // The caller's details are written last, in this order, in each of the three forms, so the
    // rows below list only the keys that come before them.
    const Keys requestKeys = {"Id", "CallerTrace", "CallerMember", "CallerFilepath", "CallerLineNumber"};
    auto withRequest = [&](Keys k) {
        // The list is taken by value, so appending changes only the copy that is returned.
        k.insert(k.end(), requestKeys.begin(), requestKeys.end());
        return k;
    };
    struct Row {
        const char* form;
        // Held by reference, so the exceptions must outlive the rows. Here they are locals
        // declared earlier in the same test.
        const NetworkException& e;
        Keys keys;
    };
    // Only the form built from an error record has a "Message" entry. The other two start at "URL"
    // and otherwise share the same keys.
    const Row rows[] = {
        {"error record", fromRecord,
         withRequest(
             {"Message", "URL", "StatusCode", "ErrCode", "CalledFrom", "ApplicationError", "IsFatal"})},
        {"raw values", fromValues,
         withRequest({"URL", "StatusCode", "ErrCode", "CalledFrom", "ApplicationError", "IsFatal"})},
        {"around another", around,
         withRequest({"URL", "StatusCode", "ErrCode", "CalledFrom", "ApplicationError", "IsFatal"})},
    };
    for (const auto& r : rows) {
        Keys keys;
        // Keys are collected in iteration order and compared as a list, so a swapped pair fails
        // just as a missing key does.
        for (const auto& entry : r.e.Data()) keys.push_back(entry.key);
        EXPECT_EQ(keys, r.keys) << r.form;
    }

    const auto& d = fromRecord.Data();
    // Get returns a null pointer when the stored type is not the one asked for, so each pointer is
    // asserted before it is dereferenced. Code that reads these entries has to name the exact
    // type, such as std::int32_t for the status.
    ASSERT_NE(d.Get<std::int32_t>("StatusCode"), nullptr);
    EXPECT_EQ(*d.Get<std::int32_t>("StatusCode"), 400);
    ASSERT_NE(d.Get<ErrCode>("ErrCode"), nullptr);
    EXPECT_EQ(*d.Get<ErrCode>("ErrCode"), ErrCode::UsernameInUse);
    ASSERT_NE(d.Get<ApplicationError>("ApplicationError"), nullptr);
    EXPECT_EQ(*d.Get<ApplicationError>("ApplicationError"), ApplicationError::LoginRequired);
    ASSERT_NE(d.Get<bool>("IsFatal"), nullptr);
    EXPECT_TRUE(*d.Get<bool>("IsFatal"));
    ASSERT_NE(d.Get<std::int32_t>("CallerLineNumber"), nullptr);
    EXPECT_EQ(*d.Get<std::int32_t>("CallerLineNumber"), 42);
    EXPECT_EQ(d.Get<std::string>("StatusCode"), nullptr);  // a number, not a text
    EXPECT_EQ(d.Text("StatusCode"), "400");

    // Writing a key again replaces its value where it stands.
    NetworkException again(error, request, ApplicationError::None, false);
    // AnnotateException writes the record's values into the data of an existing exception, which
    // already has these keys from its own construction.
    NWError("other", "v", 500, ErrCode::InternalError, "s").AnnotateException(again);
    // "Message" is still the first key although its value is now "other", so the entry was not
    // removed and added again at the end.
    EXPECT_EQ(again.Data().begin()->key, "Message");
    EXPECT_EQ(again.Data().Text("Message"), "other");
    EXPECT_EQ(*again.Data().Get<std::int32_t>("StatusCode"), 500);
    // Seven keys from the record form and five from the request make 12 entries, before and after
    // the second writing.
    EXPECT_EQ(again.Data().size(), fromRecord.Data().size());
}

TEST(ErrorModelTest, ExceptionAroundAnotherHasNoOutcome) {
    FakeRequest request;
    // An empty member and trace, together with the empty called-from text passed below, show what
    // the detailed message does with values that are not there.
    request.member.clear();
    request.trace.clear();
    NetworkException ex(std::make_exception_ptr(std::runtime_error("socket closed")), "Request failed",
                        "https://host/v1/users", "", request);
    // No reply was received, so the outcome takes its neutral values: status 0, no error code, no
    // application error and not fatal.
    EXPECT_EQ(ex.StatusCode(), 0);
    EXPECT_EQ(ex.ErrCode(), ErrCode::None);
    EXPECT_EQ(ex.ApplicationError(), ApplicationError::None);
    EXPECT_FALSE(ex.IsFatal());
    // Neutral and empty values get no line: status, both codes, the fatal flag, CalledFrom,
    // CallerMember and CallerTrace are all left out. Their keys belong to the data entries all the
    // same, as the order test shows for this form.
    EXPECT_EQ(ex.DetailedMessage(),
              "Request failed\nId: 0f8fad5b-d9cb-469f-a165-70867728950e\nURL: https://host/v1/users"
              "\nCallerLineNumber: 42\nCallerFilepath: src/Shell/HomeScreen.cpp");
    // The wrapped exception's own text appears at the end of ToString, after "Caused by: ", so the
    // underlying reason is not lost behind the general message.
    const std::string text = ex.ToString();
    const std::string tail = "\nCaused by: socket closed";
    // Must come before the subtraction below: the sizes are unsigned, so a shorter text would wrap
    // round to a huge start position.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The message is still available from the exception itself; this form just does not repeat it
    // among the data entries.
    EXPECT_FALSE(ex.Data().Contains("Message"));
}

// The fatal flag is not passed, so it takes its default, and the entry is written as "False"
// instead of being omitted.
TEST(ErrorModelTest, ExceptionFromRawValues) {
    FakeRequest request;
    NetworkException ex("Not found", "u", "c", request, 404, ErrCode::GameNotFound);
    EXPECT_EQ(ex.StatusCode(), 404);
    EXPECT_EQ(ex.ErrCode(), ErrCode::GameNotFound);
    EXPECT_EQ(ex.Data().Text("IsFatal"), "False");
}

// Every code with its member name and the title and body the player sees.
struct ErrCodeRow {
    // A plain number instead of the enumerator, so the table pins the numeric values as well.
    // Moving a member to another number would pair it with the wrong name and fail.
    int code;
    // The expected member name in exact spelling. For codes without a title of their own this name
    // is also part of what the player sees.
    const char* name;
    const char* title;
    const char* body;
};
// The rows run from 0 to 114 without a gap. Codes without their own title show "Unexpected error "
// and the member name, as 63 does with NoPlayerId, so renaming such a member changes a visible
// text. Several codes share one title on purpose of the lookup, for example 28 to 32. A new code
// needs a row here, and the first number tested as unknown has to move up from 115.
const ErrCodeRow kErrCodeRows[] = {
    {0, "None", "Unexpected error None", "Please try again later."},
    {1, "PhoneNumberInvalid", "Invalid phone number", "Phone number must be 10 digits. Please try again."},
    {2, "UsernameInvalid", "Invalid username",
     "Usernames must be between 3 and 12 characters and can only include letters, numbers, periods and "
     "underscores."},
    {3, "UsernameInUse", "Invalid username", "Sorry, that username has already been taken. Try another."},
    {4, "UpdateFailure", "Update Failure", "Please try again later."},
    {5, "UserNotFound", "User Not Found", "Please try again later."},
    {6, "PercentageInvalid", "Percentage Invalid", "Please try again later."},
    {7, "AccountInsufficient", "Account Insufficent", "Please try again later."},
    {8, "CognitoError", "Cognito Error", "Please try again later."},
    {9, "PhoneNumberUnconfirmed", "Phone Number Unconfirmed", "Please try again later."},
    {10, "AlreadyRegistered", "Already Registered", "Please try again later."},
    {11, "InviteCodeInvalid", "Not a valid invite code", "Check with your friend and try again."},
    {12, "AlreadyPlaying", "Already Playing", "Please try again later."},
    {13, "NotAdmitted", "Not Admitted", "Please try again later."},
    {14, "NotPlaying", "Not Playing", "Please try again later."},
    {15, "AdmissionExpired", "Admission Expired", "Please try again later."},
    {16, "NotQueued", "Not Queued", "Please try again later."},
    {17, "AuthError", "Auth Error", "Please try again later."},
    {18, "CashOutInvalidState", "Cashout Invalid State", "Please try again later."},
    {19, "IncompatibleClientVersion", "Incompatible Client Version", "Please try again later."},
    {20, "IncompatibleServerVersion", "Incompatible Server Version", "Please try again later."},
    {21, "PayeeInvalid", "Payee Invalid", "Please try again later."},
    {22, "InternalError", "An internal error occurred", "Please try again later."},
    {23, "InvalidQueryParams", "Invalid query parameters", "Please try again later."},
    {24, "AmountInvalid", "Amount is invalid", "Please try again."},
    {25, "GameNotPlayable", "Game is not playable", "Please try again."},
    {26, "AdError", "An error occurred with the ad", "Please try again."},
    {27, "UserIneligible", "The selected player is invalid", "Please try again."},
    {28, "TransactionTimeout", "The request timed out", "Please try again."},
    {29, "DocumentTimeout", "The request timed out", "Please try again."},
    {30, "CommitTransactionRetriesExceeded", "The request timed out", "Please try again."},
    {31, "TransactionRetriesExceeded", "The request timed out", "Please try again."},
    {32, "DocumentRetriesExceeded", "The request timed out", "Please try again."},
    {33, "OCCVersionMismatch", "Version Mismatch", "Please try again later."},
    {34, "NoDeviceId", "No Device ID", "Please try again."},
    {35, "MultiDevicePlay", "Account In Use on Other Device", "Please try again later."},
    {36, "InvalidLeaderboardType", "The leaderboard type is invalid", "Please try again."},
    {37, "InvalidLevelRequest", "Selected level is invalid", "Please try again."},
    {38, "InvalidPowerUp", "The selected action is not available", "Please try again later."},
    {39, "NoPowerUpAvailable", "The selected action is not available", "Please try again later."},
    {40, "NoPenniesAvailable", "The selected action is not available", "Please try again later."},
    {41, "InvalidInviter", "Username not found", "Please try again"},
    {42, "InvalidQuantity", "The selected amount is invalid", "Please try again."},
    {43, "LevelTooHigh", "Invalid level", "Please try again."},
    {44, "AlreadyInvited", "You've already invited that player", "Please try again."},
    {45, "GlobalPennyCapExceeded", "Oops, hold up!",
     "We're growing a bit faster than we can handle right now, so we need to hold off on handing out new "
     "tokens for today. Try again tomorrow."},
    {46, "SessionNotFound", "Game not found", "Please try again later."},
    {47, "OpponentIneligible", "The selected opponent is invalid", "Please try again."},
    {48, "OpponentNotPlaying", "The selected opponent is invalid", "Please try again."},
    {49, "DuplicateChallenge", "Game in Progress",
     "This player has already challenged you to a new game. Accept or decline their challenge before "
     "starting a new one."},
    {50, "InvalidSession", "Something went wrong with this game", "Please try again later."},
    {51, "OpponentNotFound", "The selected opponent is invalid", "Please try again."},
    {52, "NoSessionId", "Something went wrong with this game", "Please try again later."},
    {53, "NoGameForSession", "Something went wrong with this game", "Please try again later."},
    {54, "OpponentUsernameInvalid", "The selected opponent is invalid", "Please try again."},
    {55, "NotAtLevel", "Not enough balance to accept",
     "Increase your balance in order to accept this matchup."},
    {56, "AmountMismatch", "Something went wrong with this game", "Please try again later."},
    {57, "GameUnavailable", "Game Locked",
     "In order to join, keep playing to increase your Player Rank and unlock this game."},
    {58, "OpponentGameUnavailable", "Something went wrong with this game", "Please try again later."},
    {59, "ServerMaintenanceDowntime", "Server Update",
     "We are currently updating the server with some new features and fixes. We'll get back up and running "
     "as soon as we can. Thanks for your patience."},
    {60, "GameNotFound", "Game not found", "Please try again later."},
    {61, "SessionsExceeded", "Maxed on Matchups",
     "You've reached the maximum number of concurrent Matchup games. Complete some existing games before "
     "challenging someone new."},
    {62, "LevelLockedByRank", "Level Locked", "Your Rank is too low to play at this level."},
    {63, "NoPlayerId", "Unexpected error NoPlayerId", "Please try again later."},
    {64, "PlayerNotInGame", "Unexpected error PlayerNotInGame", "Please try again later."},
    {65, "NoData", "Unexpected error NoData", "Please try again later."},
    {66, "InvalidEventType", "Unexpected error InvalidEventType", "Please try again later."},
    {67, "GameAlreadyEnded", "Unexpected error GameAlreadyEnded", "Please try again later."},
    {68, "WrongRound", "Unexpected error WrongRound", "Please try again later."},
    {69, "GameNotEnded", "Unexpected error GameNotEnded", "Please try again later."},
    {70, "RoundTimerExpired", "Unexpected error RoundTimerExpired", "Please try again later."},
    {71, "DuplicateAnswer", "Unexpected error DuplicateAnswer", "Please try again later."},
    {72, "InvalidAnswer", "Unexpected error InvalidAnswer", "Please try again later."},
    {73, "AlreadyMatched", "Unexpected error AlreadyMatched", "Please try again later."},
    {74, "DuplicateLevelRequest", "Unexpected error DuplicateLevelRequest", "Please try again later."},
    {75, "BadGameRequest", "Unexpected error BadGameRequest", "Please try again later."},
    {76, "BadBotRequest", "Unexpected error BadBotRequest", "Please try again later."},
    {77, "NotInMatchmaking", "Unexpected error NotInMatchmaking", "Please try again later."},
    {78, "OpponentSessionNotFound", "Unexpected error OpponentSessionNotFound", "Please try again later."},
    {79, "OpponentInvalidSession", "Unexpected error OpponentInvalidSession", "Please try again later."},
    {80, "RankTooLow", "Unlock the Mega Wheel!",
     "Keep playing to up your Player Rank to unlock the Mega Spin wheel."},
    {81, "InvalidState", "Unexpected error InvalidState", "Please try again later."},
    {82, "AlreadyClaimed", "Unexpected error AlreadyClaimed", "Please try again later."},
    {83, "Week1Ended", "Unexpected error Week1Ended", "Please try again later."},
    {84, "Week1Unavailable", "Unexpected error Week1Unavailable", "Please try again later."},
    {85, "FtuePreviouslyCompleted", "Unexpected error FtuePreviouslyCompleted", "Please try again later."},
    {86, "InvalidPowerUpUsage", "Unexpected error InvalidPowerUpUsage", "Please try again later."},
    {87, "GoalNotFound", "Unable to claim reward", "Please try again later."},
    {88, "GoalNotCompleted", "Unable to claim reward", "Please try again later."},
    {89, "FirebaseTokenMissing", "Firebase device registration token is not provided",
     "Please try again later."},
    {90, "FirebaseTopicMissing", "Firebase topic name is not defined", "Please try again later."},
    {91, "SpecialEventIdInvalid", "Unable to join", "Please try again later."},
    {92, "SpecialEventNotRunning", "Unable to join", "Please try again later."},
    {93, "SpecialEventClosed", "Unable to join", "Please try again later."},
    {94, "SpecialEventNotClaimable", "Unable to claim prize", "Please try again later."},
    {95, "NotSpecialEventWinner", "Unable to claim prize", "Please try again later."},
    {96, "NotSpecialEventMember", "Unexpected error NotSpecialEventMember", "Please try again later."},
    {97, "SpecialEventNotRejoinable", "Unexpected error SpecialEventNotRejoinable",
     "Please try again later."},
    {98, "SecondaryAccountInsufficient", "Unexpected error SecondaryAccountInsufficient",
     "Please try again later."},
    {99, "ClaimantInvalid", "Unexpected error ClaimantInvalid", "Please try again later."},
    {100, "NoCountry", "Unexpected error NoCountry", "Please try again later."},
    {101, "ChallengeAlreadyReceived", "Unexpected error ChallengeAlreadyReceived", "Please try again later."},
    {102, "InvalidMatchType", "Unexpected error InvalidMatchType", "Please try again later."},
    {103, "OpponentNotInMatchmaking", "Unexpected error OpponentNotInMatchmaking", "Please try again later."},
    {104, "UserNotEliminated", "Unexpected error UserNotEliminated", "Please try again later."},
    {105, "InvalidItem", "Unable to use item", "Please try again later."},
    {106, "ItemNotAvailable", "Unable to use item", "Please try again later."},
    {107, "SpecialEventNotJoinable", "Unable to join", "Please try again later."},
    {108, "SpecialEventAlreadyJoined", "Unable to join", "Please try again later."},
    {109, "SpecialEventNotHidden", "Unexpected error SpecialEventNotHidden", "Please try again later."},
    {110, "InviteCodeNotUnique", "Unexpected error InviteCodeNotUnique", "Please try again later."},
    {111, "Error", "Unexpected error Error", "Please try again later."},
    {112, "GlobalEventCapExceeded", "Global Private Tourney limit reached",
     "Private Tourneys are still a new feature, so we are only allowing a limited number of them to be "
     "active at any one time. Please try again later."},
    {113, "UserEventCapExceeded", "Personal Private Tourney limit reached",
     "Private Tourneys are still a new feature, so we are only allowing a limited number of active events "
     "per player. Complete one or more of your current Private Tourneys before creating a new one."},
    {114, "UserIsNotCreator", "Not the Creator", "Only the creator is allowed to start the event."},
};

TEST(ErrorModelTest, EveryErrCodeHasItsNameTitleAndBody) {
    for (const auto& r : kErrCodeRows) {
        // The cast goes from the table's number to the code, so name, title and body are all
        // looked up by value and never through an enumerator.
        const auto code = static_cast<ErrCode>(r.code);
        EXPECT_EQ(EnumToString(code), r.name) << r.code;
        // The result is a pair with the title first and the body second. Both are compared in
        // full, so any change of wording has to be made in the table too.
        auto [title, body] = NetworkLocalization::LocalizedErrCode(code);
        EXPECT_EQ(title, r.title) << r.code;
        EXPECT_EQ(body, r.body) << r.code;
    }
    // Numbers outside the enumeration show themselves.
    for (int code : {115, 500, -3}) {
        auto [title, body] = NetworkLocalization::LocalizedErrCode(static_cast<ErrCode>(code));
        // With no member name to show, the digits take its place: 500 gives "Unexpected error
        // 500", and -3 keeps its sign.
        EXPECT_EQ(title, "Unexpected error " + std::to_string(code));
        EXPECT_EQ(body, "Please try again later.");
    }
}

// Two statuses have a title of their own; the others are put together from the number and its
// name. A number for which no name is known is repeated, so 429 gives "Network error 429 429" and
// 0 gives "Network error 0 0".
TEST(ErrorModelTest, StatusTexts) {
    struct Row {
        int status;
        const char* title;
    };
    const Row rows[] = {
        {401, "Not allowed"},
        {403, "Not allowed"},
        {402, "Network error 402 PaymentRequired"},
        {500, "Network error 500 InternalServerError"},
        {0, "Network error 0 0"},
        {429, "Network error 429 429"},
        {524, "Network error 524 524"},
        {404, "Network error 404 NotFound"},
    };
    for (const auto& r : rows) {
        // Only the title is compared in the table; the bodies are sampled separately below.
        EXPECT_EQ(NetworkLocalization::LocalizedStatusCode(r.status).first, r.title) << r.status;
    }
    // A 401 gets a body that asks the player to log in, while 502 gets the general advice to try
    // again later.
    EXPECT_EQ(NetworkLocalization::LocalizedStatusCode(401).second,
              "Please make sure you are logged in and try again.");
    EXPECT_EQ(NetworkLocalization::LocalizedStatusCode(502).second, "Please try again later.");
}

// Known values give their member names, and a number without a name, here 12, gives its digits,
// the same fallback as for error codes.
TEST(ErrorModelTest, ApplicationErrorNames) {
    EXPECT_EQ(Quorvel::Common::ToString(ApplicationError::None), "None");
    EXPECT_EQ(Quorvel::Common::ToString(ApplicationError::Unknown), "Unknown");
    EXPECT_EQ(Quorvel::Common::ToString(ApplicationError::GeoFencingViolation), "GeoFencingViolation");
    EXPECT_EQ(Quorvel::Common::ToString(static_cast<ApplicationError>(12)), "12");
    // Pins the number behind the member, so inserting a new one ahead of it without explicit
    // values would fail here.
    EXPECT_EQ(static_cast<int>(ApplicationError::UserSuspended), 8);
}

// The error dialog's choice of texts for real network failures.
TEST(ErrorModelTest, ErrorDialogTextsForNetworkFailures) {
    FakeRequest request;
    // Carries both a status of 400 and an error code. The code is the more specific of the two,
    // and the row below expects its title, not "Network error 400".
    auto codeError = NetworkException("denied", "https://x/users", "", request, 400, ErrCode::AuthError);
    auto noAnswer =
        NetworkException("Couldn't connect to server", "https://x/users", "", request, 0, ErrCode::None);
    // Has a status but no error code, so the status is all that is left to choose a text from.
    auto statusOnly = NetworkException("bad gateway", "https://x/users", "", request, 502, ErrCode::None);
    struct Row {
        // A reference keeps the exception whole; the three objects above must live as long as the
        // rows do.
        const NetworkException& e;
        std::string title, body;
    };
    // The rows follow the order of choice: an error code first, then the connection text when code
    // and status are both empty, then the status text. The connection body contains a real line
    // break and a single ellipsis character, not three dots.
    const Row rows[] = {
        {codeError, "Auth Error", "Please try again later."},
        {noAnswer, "Network Error", "Network unavailable.\nCheck your connection and try again\u2026"},
        {statusOnly, "Network error 502 BadGateway", "Please try again later."},
    };
    for (const auto& r : rows) {
        // Only the exception is passed, so the choice rests on what it carries.
        auto t = Quorvel::Common::Utils::ErrorDialogTexts::Choose(r.e);
        // The exception's own message, such as "denied", is printed just to identify the row. It
        // is expected in neither the title nor the body shown to the player.
        EXPECT_EQ(t.title, r.title) << r.e.Message();
        EXPECT_EQ(t.body, r.body) << r.e.Message();
    }
}
