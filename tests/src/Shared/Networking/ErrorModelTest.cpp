#include <gtest/gtest.h>

#include <stdexcept>

#include "src/Shared/ApplicationError.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/Networking/NWError.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/NetworkLocalization.h"

using namespace Quorvel::Common::Networking;
using Quorvel::Common::ApplicationError;

namespace {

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

TEST(ErrorModelTest, ExceptionFromAnErrorRecordCarriesEverything) {
    FakeRequest request;
    NWError error("Username taken", "https://host/v1/users/activate", 400, ErrCode::UsernameInUse, "stack");
    NetworkException ex(error, request, ApplicationError::LoginRequired, true);
    EXPECT_EQ(ex.Message(), "Username taken");
    EXPECT_EQ(ex.StatusCode(), 400);
    EXPECT_EQ(ex.ErrCode(), ErrCode::UsernameInUse);
    EXPECT_EQ(ex.ApplicationError(), ApplicationError::LoginRequired);
    EXPECT_TRUE(ex.IsFatal());
    EXPECT_EQ(ex.NWError(), error);
    EXPECT_EQ(ex.Data().at("Message"), "Username taken");
    EXPECT_EQ(ex.Data().at("ErrCode"), "UsernameInUse");
    EXPECT_EQ(ex.Data().at("ApplicationError"), "LoginRequired");
    EXPECT_EQ(ex.Data().at("IsFatal"), "True");
    EXPECT_EQ(ex.Data().at("CallerLineNumber"), "42");
    EXPECT_EQ(ex.Data().at("Id"), request.Id());

    EXPECT_EQ(ex.DetailedMessage(),
              "Username taken\nId: 0f8fad5b-d9cb-469f-a165-70867728950e\nURL: https://host/v1/users/activate"
              "\nStatusCode: 400\nErrCode: UsernameInUse\nApplicationError: LoginRequired\nIsFatal: True"
              "\nCalledFrom: stack\nCallerMember: Refresh\nCallerLineNumber: 42"
              "\nCallerFilepath: src/Shell/HomeScreen.cpp\nCallerTrace: HomeScreen::Refresh");
    ex.EnableDetailedMessage = true;
    EXPECT_EQ(ex.Message(), ex.DetailedMessage());
    ex.EnableDetailedMessage = false;
    EXPECT_EQ(ex.Message(), "Username taken");
    EXPECT_STREQ(ex.what(), "Username taken");
}

TEST(ErrorModelTest, ExceptionAroundAnotherHasNoOutcome) {
    FakeRequest request;
    request.member.clear();
    request.trace.clear();
    NetworkException ex(std::make_exception_ptr(std::runtime_error("socket closed")), "Request failed",
                        "https://host/v1/users", "", request);
    EXPECT_EQ(ex.StatusCode(), 0);
    EXPECT_EQ(ex.ErrCode(), ErrCode::None);
    EXPECT_EQ(ex.ApplicationError(), ApplicationError::None);
    EXPECT_FALSE(ex.IsFatal());
    EXPECT_EQ(ex.DetailedMessage(),
              "Request failed\nId: 0f8fad5b-d9cb-469f-a165-70867728950e\nURL: https://host/v1/users"
              "\nCallerLineNumber: 42\nCallerFilepath: src/Shell/HomeScreen.cpp");
    const std::string text = ex.ToString();
    const std::string tail = "\nCaused by: socket closed";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(ex.Data().count("Message"), 0u);
}

TEST(ErrorModelTest, ExceptionFromRawValues) {
    FakeRequest request;
    NetworkException ex("Not found", "u", "c", request, 404, ErrCode::GameNotFound);
    EXPECT_EQ(ex.StatusCode(), 404);
    EXPECT_EQ(ex.ErrCode(), ErrCode::GameNotFound);
    EXPECT_EQ(ex.Data().at("IsFatal"), "False");
}

TEST(ErrorModelTest, ErrCodeTexts) {
    struct Row {
        int code;
        const char* title;
        const char* body;
    };
    const Row rows[] = {
        {0, "Unexpected error None", "Please try again later."},
        {1, "Invalid phone number", "Phone number must be 10 digits. Please try again."},
        {7, "Account Insufficent", "Please try again later."},
        {30, "The request timed out", "Please try again."},
        {41, "Username not found", "Please try again"},
        {60, "Game not found", "Please try again later."},
        {66, "Unexpected error InvalidEventType", "Please try again later."},
        {80, "Unlock the Mega Wheel!", "Keep playing to up your Player Rank to unlock the Mega Spin wheel."},
        {108, "Unable to join", "Please try again later."},
        {111, "Unexpected error Error", "Please try again later."},
        {114, "Not the Creator", "Only the creator is allowed to start the event."},
        {500, "Unexpected error 500", "Please try again later."},
        {-3, "Unexpected error -3", "Please try again later."},
    };
    for (const auto& r : rows) {
        auto [title, body] = NetworkLocalization::LocalizedErrCode(static_cast<ErrCode>(r.code));
        EXPECT_EQ(title, r.title) << r.code;
        EXPECT_EQ(body, r.body) << r.code;
    }
}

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
        EXPECT_EQ(NetworkLocalization::LocalizedStatusCode(r.status).first, r.title) << r.status;
    }
    EXPECT_EQ(NetworkLocalization::LocalizedStatusCode(401).second,
              "Please make sure you are logged in and try again.");
    EXPECT_EQ(NetworkLocalization::LocalizedStatusCode(502).second, "Please try again later.");
}

TEST(ErrorModelTest, ApplicationErrorNames) {
    EXPECT_EQ(Quorvel::Common::ToString(ApplicationError::None), "None");
    EXPECT_EQ(Quorvel::Common::ToString(ApplicationError::Unknown), "Unknown");
    EXPECT_EQ(Quorvel::Common::ToString(ApplicationError::GeoFencingViolation), "GeoFencingViolation");
    EXPECT_EQ(Quorvel::Common::ToString(static_cast<ApplicationError>(12)), "12");
    EXPECT_EQ(static_cast<int>(ApplicationError::UserSuspended), 8);
}

// The error dialog's choice of texts for real network failures.
TEST(ErrorModelTest, ErrorDialogTextsForNetworkFailures) {
    FakeRequest request;
    auto codeError = NetworkException("denied", "https://x/users", "", request, 400, ErrCode::AuthError);
    auto noAnswer =
        NetworkException("Couldn't connect to server", "https://x/users", "", request, 0, ErrCode::None);
    auto statusOnly = NetworkException("bad gateway", "https://x/users", "", request, 502, ErrCode::None);
    auto expectedCode = NetworkLocalization::LocalizedErrCode(ErrCode::AuthError);
    auto expectedStatus = NetworkLocalization::LocalizedStatusCode(502);
    struct Row {
        const NetworkException& e;
        std::string title, body;
    };
    const Row rows[] = {
        {codeError, expectedCode.first, expectedCode.second},
        {noAnswer, "Network Error", "Couldn't connect to server"},
        {statusOnly, expectedStatus.first, expectedStatus.second},
    };
    for (const auto& r : rows) {
        auto t = Quorvel::Common::Utils::ErrorDialogTexts::Choose(r.e);
        EXPECT_EQ(t.title, r.title) << r.e.Message();
        EXPECT_EQ(t.body, r.body) << r.e.Message();
    }
}
