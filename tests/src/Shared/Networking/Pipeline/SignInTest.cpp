// The token check before each attempt, the shared refresh, a refresh without
// an answer, and the wait for sign-in.

#include "PipelineFixture.h"
#include "src/Shared/Networking/ReAuthRequiredException.h"
#include "src/Shared/Networking/Requests/AcceptMatchRequest.h"
#include "src/Shared/Networking/Requests/OAuthRefreshTokenRequest.h"

namespace PipelineTests {
namespace {

using SignInTest = PipelineTest;

// A request identity for the exceptions the fake sign-in service throws.
struct NoRequest : IRequestIdentity {
    std::string Id() const override { return "00000000-0000-0000-0000-000000000000"; }
    std::string StackTrace() const override { return {}; }
    std::string CallerMember() const override { return {}; }
    std::string Filepath() const override { return {}; }
    int LineNumber() const override { return 0; }
};

TEST_F(SignInTest, ExpiredRefreshTokenSignsOutAndUnloadsToSignInWithoutSending) {
    // The co_return after the throw is never reached, yet it makes the lambda a coroutine. The
    // exception therefore goes into the task and appears where the task is awaited. Without it,
    // the exception would leave the plain call of auth->refresh.
    auth->refresh = []() -> Engine::Task<void> {
        throw Services::ReAuthRequiredException("Please log in again.");
        co_return;
    };
    auto outcome = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    // The token check runs ahead of the send, so a refresh that throws ReAuthRequiredException
    // with no cause inside ends the request with a fatal 401, one logout and one unload, and the
    // server sees no request.
    EXPECT_TRUE(e.IsFatal());
    EXPECT_EQ(e.ApplicationError(), ApplicationError::LoginRequired);
    EXPECT_EQ(e.StatusCode(), 401);
    EXPECT_EQ(e.ErrCode(), ErrCode::AuthError);
    EXPECT_EQ(e.Message(), "Please log in again.");
    EXPECT_EQ(auth->logouts, 1);
    EXPECT_TRUE(server.SeenRequests().empty());
    ASSERT_EQ(unloader->calls.size(), 1u);
    EXPECT_EQ(unloader->calls[0].error, ApplicationError::LoginRequired);
    EXPECT_EQ(outcome.unloadsFinishedBefore, 1);
    auto warnings = log.Texts(Engine::LogLevel::Warning);
    // The whole text has to match, logger prefix included, but it may stand anywhere among the
    // warnings.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "[Quorvel.Common.Networking.QuorvelApi] Refresh token expired! Re-authing..."),
              warnings.end());
}

// An exception of another type than ReAuthRequiredException also signs the player out. The
// differences are the log level, error instead of warning, and the message, which comes from the
// thrown exception.
TEST_F(SignInTest, OtherRefreshFailureIsAnErrorLineWithTheSameOutcome) {
    auth->refresh = []() -> Engine::Task<void> {
        throw std::runtime_error("identity provider refused");
        co_return;
    };
    auto outcome = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.Network().ApplicationError(), ApplicationError::LoginRequired);
    EXPECT_EQ(outcome.Network().Message(), "identity provider refused");
    EXPECT_EQ(auth->logouts, 1);
    auto errors = log.Texts(Engine::LogLevel::Error);
    // An assertion rather than an expectation, because errors[0] is read next. The refresh failure
    // must also be the first error logged.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(
        errors[0],
        "[Quorvel.Common.Networking.QuorvelApi] Refresh token error! Re-authing: identity provider refused");
}

TEST_F(SignInTest, RefreshWithoutAnAnswerKeepsThePlayerSignedInAndCountsAsAFailedAttempt) {
    // The first refresh gets no answer from the identity provider; the second works.
    auth->refresh = [this]() -> Engine::Task<void> {
        // The count already includes the refresh now running: 1 is the first call, which throws,
        // and 2 is the second, which falls through to co_return and succeeds.
        if (auth->refreshes == 1) {
            NoRequest none;
            // Status 0 with ErrCode::None describes a call that got no reply. It travels as the
            // cause inside ReAuthRequiredException, and this cause is what separates the case from
            // an expired token, since the outer type and message are the same in both.
            auto noAnswer = std::make_exception_ptr(NetworkException(
                NWError("Error executing request OAuthRefreshTokenRequest: Couldn't connect to server",
                        "https://idp", 0, ErrCode::None, ""),
                none, ApplicationError::Unknown, false));
            throw Services::ReAuthRequiredException("Please log in again.", noAnswer);
        }
        co_return;
    };
    auto request = std::make_shared<ProbeRequest>();
    auto outcome = Run(request);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(auth->logouts, 0);
    EXPECT_TRUE(auth->user.IsAuthenticated());
    EXPECT_EQ(auth->refreshes, 2);
    EXPECT_EQ(server.SeenRequests().size(), 1u);  // the first attempt sent nothing
    // An attempt that fails in its refresh still uses up one of the allowed attempts: two attempts
    // here, but one request at the server.
    EXPECT_EQ(request->Attempts(), 2);
    EXPECT_TRUE(unloader->calls.empty());
}

TEST_F(SignInTest, RefreshWithoutAnAnswerOnTheLastAttemptFailsWithoutSigningOut) {
    auth->refresh = []() -> Engine::Task<void> {
        NoRequest none;
        throw Services::ReAuthRequiredException(
            "Please log in again.", std::make_exception_ptr(NetworkException("no answer", "https://idp", "",
                                                                             none, 0, ErrCode::None)));
        co_return;
    };
    // With a single attempt allowed, no second refresh can rescue the request. The caller gets the
    // failure with status 0, not the 401 of a sign-out, and the player stays signed in.
    auto outcome = Run(std::make_shared<ProbeRequest>("/probe", 1));
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.Network().IsFatal());
    EXPECT_EQ(outcome.Network().StatusCode(), 0);
    EXPECT_EQ(auth->logouts, 0);
    EXPECT_TRUE(unloader->calls.empty());
}

TEST_F(SignInTest, ConcurrentRequestsShareOneRefresh) {
    auth->refresh = [this]() -> Engine::Task<void> {
        // The delay holds the refresh open while all three requests start. The new token is
        // written after it, so a request sent too early would carry the old one.
        co_await Engine::Delay(300);
        auth->user.AccessToken = "fresh";
    };
    std::vector<Engine::TaskCompletionSource<>> calls;
    for (int i = 0; i < 3; ++i) {
        // The api is passed as a parameter, not captured. Parameters are copied into the coroutine
        // frame, while captures live in the temporary lambda, which is gone by the time the
        // coroutine resumes.
        calls.push_back(Engine::Start([](std::shared_ptr<QuorvelApi> c) -> Engine::Task<void> {
            co_await c->ExecuteRequest(std::make_shared<ProbeRequest>(), "Concurrent", "SignInTest.cpp", 1);
        }(api)));
    }
    ASSERT_TRUE(host.RunUntil(
        [&] { return std::all_of(calls.begin(), calls.end(), [](auto& c) { return c.IsCompleted(); }); },
        10));
    for (auto& c : calls) EXPECT_FALSE(c.IsFaulted());
    EXPECT_EQ(auth->refreshes, 1);
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 3u);
    // The server saw three requests, and each must carry the token written at the end of the one
    // refresh. This shows that none of them went out ahead of it.
    for (const auto& s : seen) EXPECT_EQ(s.headers.find("Authorization")->second, "Bearer fresh");
}

TEST_F(SignInTest, RequestWithoutCheckAuthSkipsTheRefreshButSendsTheToken) {
    // This refresh would fail the request if it ran, so completion together with a count of 0
    // shows it was skipped. The token already held is still put into the Authorization header.
    auth->refresh = []() -> Engine::Task<void> {
        throw Services::ReAuthRequiredException("Please log in again.");
        co_return;
    };
    auto request = std::make_shared<ProbeRequest>();
    request->SetCheckAuth(false);
    EXPECT_TRUE(Run(request).completed);
    EXPECT_EQ(auth->refreshes, 0);
    EXPECT_EQ(server.SeenRequests().at(0).headers.find("Authorization")->second, "Bearer token-abc");
}

TEST_F(SignInTest, AwaitingRequestWaitsForSignInLoggingOnceThenGoesOut) {
    auth->SignOut();
    auto request = std::make_shared<AwaitingProbeRequest>();
    auto done = Engine::Start(api->ExecuteRequest(request, "Await", "SignInTest.cpp", 1));
    host.RunFor(5.0);
    EXPECT_FALSE(done.IsCompleted());
    // Waiting for sign-in is not an attempt. The count is 0 after five seconds of waiting and 1
    // once the request has gone out, so a long wait costs no retries.
    EXPECT_EQ(request->Attempts(), 0);
    EXPECT_TRUE(server.SeenRequests().empty());
    // One line of the sign-in record and one of the wait, not one a second.
    EXPECT_LE(log.Texts(Engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Info).size(), 1u);

    auth->SignIn("late-token");
    const double signedInAt = Engine::Time::UnscaledTime();
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 5));
    EXPECT_FALSE(done.IsFaulted());
    // The request must be built within one second and one sixtieth, about 1.017 seconds, of the
    // sign-in. A wait that looked for the sign-in less often would break this bound.
    EXPECT_LE(request->builtAt.at(0) - signedInAt, 1.0 + 1.0 / 60);
    EXPECT_EQ(request->Attempts(), 1);
}

TEST_F(SignInTest, CancellingAnAwaitingRequestEndsTheWait) {
    auth->SignOut();
    auto request = std::make_shared<AwaitingProbeRequest>();
    auto done = Engine::Start(api->ExecuteRequest(request, "Await", "SignInTest.cpp", 1));
    host.RunFor(2.0);
    // The cancel arrives two seconds into the wait, while the player is still signed out. Ending
    // the task is therefore the work of the cancel alone, and it has three more seconds to take
    // effect.
    request->CancelRequest();
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 3));
    ASSERT_TRUE(done.IsFaulted());
    try {
        done.Result();
    } catch (const NetworkException& e) {
        // Searching backwards from position 0 can match only at the start of the text, so a result
        // of 0 means the message begins with this prefix. What follows the prefix is left open.
        EXPECT_EQ(e.Message().rfind("Exception executing request: ", 0), 0u);
        EXPECT_FALSE(e.IsFatal());
    }
    EXPECT_TRUE(server.SeenRequests().empty());
}

TEST_F(SignInTest, ARequestCancelledDuringTheRefreshIsNeverSentAndFails) {
    auth->refresh = [this]() -> Engine::Task<void> {
        // The refresh is still pending when the cancel comes, and it later succeeds. A valid token
        // must not be enough to send a request cancelled in the meantime.
        co_await Engine::Delay(1000);
        auth->user.AccessToken = "fresh";
    };
    auto request = std::make_shared<Requests::AcceptMatchRequest>(std::optional<std::string>("session-42"));
    Outcome outcome;
    // The outcome is passed by reference and written when the coroutine ends, so it has to outlive
    // the run. Catching everything turns a failure into data that can be checked afterwards.
    auto done = Engine::Start(
        [](std::shared_ptr<QuorvelApi> c, decltype(request) r, Outcome& out) -> Engine::Task<void> {
            try {
                co_await c->ExecuteRequest(r, "Accept", "SignInTest.cpp", 1);
                out.completed = true;
            } catch (...) {
                out.error = std::current_exception();
            }
        }(api, request, outcome));
    host.RunFor(0.3);
    // If the request had already finished here, the cancel would come too late and the checks
    // below would say nothing about a cancel during the refresh.
    ASSERT_FALSE(done.IsCompleted());
    request->CancelRequest();
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 5));
    EXPECT_FALSE(outcome.completed);
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.Network().IsFatal());
    EXPECT_TRUE(server.SeenRequests().empty());
    EXPECT_TRUE(unloader->calls.empty());
}

// The identity provider's token endpoint on the scripted server, reached the
// way the sign-in service reaches it: a refresh request through the
// pipeline, whose failure becomes "Please log in again." with the cause inside.
class ProviderRefreshTest : public SignInTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// A provider status of 400 or 401 is a refusal and signs the player out with a fatal 401. The
// statuses 429, 500, 503 and 504 leave the player signed in, and the request then fails with
// status 0, not with the provider's own status.
TEST_P(ProviderRefreshTest, OnlyARefusalSignsThePlayerOut) {
    const auto [status, signsOut] = GetParam();
    server.Script("/oauth2/token", {Reply{status, R"({"error":"x"})"}});
    auth->user.SetAccessExpirationTime(Engine::DateTime::UtcNow());  // a refresh is due
    auth->refresh = [this]() -> Engine::Task<void> {
        auto refresh = std::make_shared<Requests::OAuthRefreshTokenRequest>(server.Host() + "/oauth2/token",
                                                                            "refresh-1", "client-1");
        // The provider's failure is kept whole and placed inside the new exception. Without it the
        // pipeline would see a bare ReAuthRequiredException and sign the player out even for a
        // 503.
        std::exception_ptr failure;
        try {
            co_await api->ExecuteRequest(refresh, "Refresh", "SignInTest.cpp", 1);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) throw Services::ReAuthRequiredException("Please log in again.", failure);
    };
    auto outcome = Run(std::make_shared<ProbeRequest>("/probe", 1));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.Network().IsFatal(), signsOut) << status;
    EXPECT_EQ(auth->logouts, signsOut ? 1 : 0) << status;
    EXPECT_EQ(auth->user.IsAuthenticated(), !signsOut) << status;
    EXPECT_EQ(unloader->calls.size(), signsOut ? 1u : 0u) << status;
    EXPECT_EQ(outcome.Network().StatusCode(), signsOut ? 401 : 0) << status;
    // The server also saw the call to the token endpoint, so its list is not empty as in the other
    // tests. The paths are compared instead.
    for (const auto& seen : server.SeenRequests()) EXPECT_NE(seen.path, "/v1/probe");  // never sent
}

INSTANTIATE_TEST_SUITE_P(ProviderAnswers, ProviderRefreshTest,
                         ::testing::Values(std::pair{503, false}, std::pair{500, false},
                                           std::pair{504, false}, std::pair{429, false}, std::pair{400, true},
                                           std::pair{401, true}));

TEST_F(SignInTest, TheWaitForSignInIsBoundedAndFailsWithTheSignInError) {
    auth->SignOut();
    api->SetSignInWaitLimitSeconds(5);
    auto request = std::make_shared<AwaitingProbeRequest>();
    // The run may last 30 seconds and the wait only 5, so the wait limit is what ends the request.
    auto outcome = Run(request, 30);
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_EQ(e.Message(), "Please log in again.");
    EXPECT_EQ(e.StatusCode(), 401);
    EXPECT_EQ(e.ErrCode(), ErrCode::AuthError);
    EXPECT_EQ(e.ApplicationError(), ApplicationError::LoginRequired);
    // Message, status and codes equal those of an expired refresh token, but this failure is not
    // fatal: the player was already signed out when the request began.
    EXPECT_FALSE(e.IsFatal());
    EXPECT_GE(Engine::Time::UnscaledTime(), 5.0);
    EXPECT_TRUE(server.SeenRequests().empty());
    EXPECT_EQ(request->failureHooks, 1);
}

}  // namespace
}  // namespace PipelineTests
