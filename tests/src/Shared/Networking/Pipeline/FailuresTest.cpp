// Error replies, unreadable replies, the suspended user, early completion,
// the failure hook and what reaches the log and crash metadata.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PipelineFixture.h"
#include "src/Shared/ErrorDialogTexts.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"

namespace PipelineTests {
namespace {

using FailuresTest = PipelineTest;

// One row of the table: a scripted status and body go in, and the code and message end expected on
// the exception come out. For instance, status 400 with code 5 and msg "bad input" must read
// "Error executing request ProbeRequest: bad input".
struct ErrorBodyCase {
    int status;
    std::string body;
    ErrCode errCode;
    std::string messageEnd;  // what follows "Error executing request ProbeRequest: "
};

class ErrorBodyTable : public PipelineTest, public ::testing::WithParamInterface<ErrorBodyCase> {};

// Every row must stay an ordinary failure: not fatal, no logout, no unload, and one run of the
// failure hook, which sees the same status as the caller. The suspended user, whose reply does
// sign out and unload, has a test of its own below.
TEST_P(ErrorBodyTable, BecomesANetworkExceptionWithTheServersCodeAndStatus) {
    const auto& c = GetParam();
    server.Script("/v1/probe", {Reply{c.status, c.body}});
    auto request = std::make_shared<ProbeRequest>();
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_EQ(e.StatusCode(), c.status);
    EXPECT_EQ(e.ErrCode(), c.errCode);
    EXPECT_EQ(e.Message(), "Error executing request ProbeRequest: " + c.messageEnd);
    EXPECT_EQ(e.ApplicationError(), ApplicationError::Unknown);
    EXPECT_FALSE(e.IsFatal());
    EXPECT_EQ(auth->logouts, 0);
    EXPECT_TRUE(unloader->calls.empty());
    // A hard assertion, because the next line dereferences failureSeen.
    ASSERT_TRUE(request->failureSeen);
    EXPECT_EQ(request->failureSeen->StatusCode, c.status);
    EXPECT_EQ(request->failureHooks, 1);
}

// In the 400 and 401 rows the body's code and msg are used, while the 404 row has the same shape
// and is ignored. An unknown code such as 999 turns into None but its msg is kept. A missing msg
// falls back to the status line, whereas a null msg gives an empty ending, so the two must not be
// merged.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ErrorBodyTable,
    ::testing::Values(
        ErrorBodyCase{400, R"({"error":{"code":5,"msg":"bad input"}})", static_cast<ErrCode>(5), "bad input"},
        ErrorBodyCase{401, R"({"error":{"code":17,"msg":"auth"}})", ErrCode::AuthError, "auth"},
        ErrorBodyCase{400, R"({"error":{"code":27,"msg":"x"}})", ErrCode::UserIneligible,
                      "x"},  // 400: not suspended
        ErrorBodyCase{400, R"({"error":{"code":999,"msg":"odd"}})", ErrCode::None, "odd"},
        ErrorBodyCase{400, R"({"error":{"code":5}})", static_cast<ErrCode>(5), "HTTP/1.1 400 Bad Request"},
        ErrorBodyCase{400, R"({"error":{"code":5,"msg":null}})", static_cast<ErrCode>(5), ""},
        ErrorBodyCase{404, R"({"error":{"code":5,"msg":"ignored"}})", ErrCode::None,
                      "HTTP/1.1 404 Not Found"},
        ErrorBodyCase{400, R"([1,2])", ErrCode::None, "HTTP/1.1 400 Bad Request"},
        ErrorBodyCase{400, R"({"error":"text"})", ErrCode::None, "HTTP/1.1 400 Bad Request"},
        // Not JSON: the real status, not a wrapped reader failure with status 0.
        ErrorBodyCase{400, "<html><body>Bad Request</body></html>", ErrCode::None,
                      "HTTP/1.1 400 Bad Request"},
        ErrorBodyCase{401, "Unauthorized", ErrCode::None, "HTTP/1.1 401 Unauthorized"}));

// The markup of the page stays out of the message, which ends in the status line instead, and the
// real status 502 is kept.
TEST_F(FailuresTest, HtmlGatewayPageBecomesAClearNetworkExceptionWith502) {
    server.Script("/v1/probe", {Reply{502, "<html><h1>502 Bad Gateway</h1></html>", {}, "text/html"}});
    auto outcome = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_EQ(e.StatusCode(), 502);
    EXPECT_EQ(e.Message(), "Error executing request ProbeRequest: HTTP/1.1 502 Bad Gateway");
    EXPECT_EQ(e.ErrCode(), ErrCode::None);
    EXPECT_FALSE(e.IsFatal());
}

// The server did answer with 200, but the failure arises while the body is read. It is therefore
// wrapped under another prefix than an error reply, with the reader's failure as the inner
// exception and without the status.
TEST_F(FailuresTest, SuccessfulReplyThatDoesNotReadIsNoAnswerAndIsNotRetried) {
    server.Script("/v1/probe", {Reply{200, "<html>maintenance</html>", {}, "text/html"}});
    auto request = std::make_shared<ProbeRequest>("/probe", 3);
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(e.Message().rfind("Exception performing request: ", 0), 0u) << e.Message();
    EXPECT_EQ(e.StatusCode(), 0) << "an unreadable reply takes the road of no answer";
    EXPECT_TRUE(e.InnerException());
    EXPECT_FALSE(e.IsFatal());
    // One entry in builtAt shows that the request was built for a single attempt.
    EXPECT_EQ(request->builtAt.size(), 1u);
    EXPECT_EQ(request->failureHooks, 1);
}

// A port on 127.0.0.1 that nothing listens on: a connection to it is refused.
int RefusingPort() {
    // The socket is bound but never put into listening, then closed, so a connection to its port
    // is refused. The port has to be read back before the close, while the descriptor is still
    // valid.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves sin_port at 0, which asks the kernel to pick a free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname reads this length as the size of the buffer, so it must be set before the call.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // sin_port is in network byte order and has to be swapped before it is put into a URL.
    return ntohs(addr.sin_port);
}

// What the error dialog tells the player of a refused connection and of a
// reply that cannot be read: the network error's text, never the request's
// class or the transport's words, which go to the log.
TEST_F(FailuresTest, RefusedConnectionAndUnreadableReplyTellThePlayerTheNetworkErrorAndLogTheDetail) {
    // Only the "unreadable" case meets this reply; the "refused" client points at a port of its
    // own.
    server.Script("/v1/probe", {Reply{200, "<html>maintenance</html>", {}, "text/html"}});
    struct Case {
        const char* name;
        std::shared_ptr<QuorvelApi> client;
        std::string logged;  // in the log's warning
    };
    // The two failures carry different prefixes in the log, yet the player must be shown the same
    // title and body for both.
    const Case cases[] = {
        {"refused", MakeApi("http://127.0.0.1:" + std::to_string(RefusingPort())),
         "Error executing request ProbeRequest: "},
        {"unreadable", api, "Exception performing request: "},
    };
    for (const auto& c : cases) {
        auto outcome = Run(c.client, std::make_shared<ProbeRequest>("/probe", 1));
        ASSERT_TRUE(outcome.error) << c.name;
        const std::string technical = outcome.Network().Message();
        // Clearing after the call leaves only what ChooseForDialog writes, so the count of exactly
        // one warning below is about the dialog and not about the request.
        log.lines.clear();
        const auto shown = Utils::ErrorDialogTexts::ChooseForDialog(outcome.error);
        EXPECT_EQ(shown.title, "Network Error") << c.name;
        EXPECT_EQ(shown.body, "Network unavailable.\nCheck your connection and try again\u2026") << c.name;
        const auto warnings = log.Texts(Engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(technical), std::string::npos) << warnings[0];
    }
}

// An exception from the success hook takes the same road as an unreadable reply: it is wrapped
// with the "Exception performing request: " prefix. The failure hook then runs once, although the
// server's reply was a success.
TEST_F(FailuresTest, SuccessHookThatThrowsFailsTheCallOnce) {
    auto request = std::make_shared<ProbeRequest>();
    request->onSuccess = [] { throw std::runtime_error("hook broke"); };
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.Network().Message(), "Exception performing request: hook broke");
    EXPECT_EQ(request->failureHooks, 1);
}

// Code 27 means suspension only together with a 401; the table above has the same code with a 400,
// which stays non-fatal and signs nobody out.
TEST_F(FailuresTest, SuspendedUserIsSignedOutAndTheAppUnloadedBeforeTheCallerSeesIt) {
    server.Script("/v1/probe", {Reply{401, R"({"error":{"code":27,"msg":"suspended"}})"}});
    auto outcome = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_TRUE(e.IsFatal());
    EXPECT_EQ(e.ApplicationError(), ApplicationError::UserSuspended);
    EXPECT_EQ(e.StatusCode(), 401);
    EXPECT_EQ(e.ErrCode(), ErrCode::UserIneligible);
    EXPECT_EQ(auth->logouts, 1);
    ASSERT_EQ(unloader->calls.size(), 1u);
    EXPECT_EQ(unloader->calls[0].error, ApplicationError::UserSuspended);
    // The count is of unloads already finished when the caller got the exception, so 1 proves the
    // order and not just that an unload happened.
    EXPECT_EQ(outcome.unloadsFinishedBefore, 1);
    EXPECT_EQ(server.SeenRequests().size(), 1u);  // a 401 is never retried
}

// The request is completed before it is handed to the pipeline, so the early exit must come ahead
// of the attempt counter as well as the send. A mock reply differs here: it does count an attempt.
TEST_F(FailuresTest, CompleteEarlyRequestIsAnsweredWithoutSendingOrCounting) {
    auto request = std::make_shared<Requests::SessionFinishRequest>();
    request->CompleteEarly(nullptr);
    auto outcome = Run(request);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(request->Attempts(), 0);
    EXPECT_TRUE(server.SeenRequests().empty());
}

class BrokenFailureHookRequest : public ProbeRequest {
protected:
    // The co_return after the throw is never reached, but it makes the function a coroutine. The
    // exception then goes through the task, as in a real hook, and is not thrown straight out of
    // the call.
    Engine::Task<void> OnRequestFailureAsync(NWError) override {
        throw std::runtime_error("failure hook broke");
        co_return;
    }
};

TEST_F(FailuresTest, FailureHookThatThrowsReplacesTheFailure) {
    server.Script("/v1/probe", {Reply{404, "no"}});
    auto outcome = Run(std::make_shared<BrokenFailureHookRequest>());
    ASSERT_TRUE(outcome.error);
    // The exception is rethrown by hand because it is not expected to be a NetworkException. That
    // handler stands first, so a request failure cannot be taken for the hook's exception by the
    // more general one.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const NetworkException&) {
        FAIL() << "the hook's exception should replace the request's";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "failure hook broke");
    }
}

TEST_F(FailuresTest, NoTokenOrQueryValueReachesTheLogOrCrashMetadata) {
    // The 503 leads to a second attempt and the 401 with code 27 to the suspension, so the retry,
    // sign-out and unload paths all have their chance to log before the lines are searched.
    server.Script("/v1/probe", {Reply{503, "busy"}, Reply{401, R"({"error":{"code":27,"msg":"no"}})"}});
    auth->SignIn("secret-token-42");
    auto request = std::make_shared<ProbeRequest>();
    request->AddQuery("phone", "+15551234567");
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_EQ(e.URL(), server.Host() + "/v1/probe?phone=***");
    // The request itself went out whole.
    EXPECT_EQ(server.SeenRequests().at(0).query, "phone=+15551234567");
    // Upload the exception as the standard handling would.
    Utils::Logger("Test").Error("Call failed: ", e);
    // The number is searched for without its leading plus and country digit, so it is found
    // whether or not the plus was escaped in the URL.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.text.find("secret-token-42"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("5551234567"), std::string::npos) << line.text;
    }
    for (const auto& [key, value] : crashReporter->Metadata()) {
        EXPECT_EQ(value.find("secret-token-42"), std::string::npos) << key;
        EXPECT_EQ(value.find("5551234567"), std::string::npos) << key;
    }
    // Without a report the searches above could pass simply because nothing had been uploaded.
    EXPECT_FALSE(crashReporter->Reports().empty());
}

// A key followed by "=" gets a masked value even when the value is empty, so "b=" becomes "b=***",
// while "c" without "=" is kept as it is. A fragment is cut off whole, and a bare "?" stays.
TEST(SafeUrlTest, KeepsKeysAndDropsValues) {
    EXPECT_EQ(NetworkApi::SafeUrl("https://h/v1/users"), "https://h/v1/users");
    EXPECT_EQ(NetworkApi::SafeUrl("https://h/p?a=1&b=&c"), "https://h/p?a=***&b=***&c");
    EXPECT_EQ(NetworkApi::SafeUrl("https://h/p?sig=abc#frag"), "https://h/p?sig=***");
    EXPECT_EQ(NetworkApi::SafeUrl("https://h/p?"), "https://h/p?");
    // An invite-only event's access code is a secret in the path.
    EXPECT_EQ(NetworkApi::SafeUrl("https://h/v1/special_events/invite_only/SECRET42"),
              "https://h/v1/special_events/invite_only/***");
    // Only the segment right after invite_only is masked; the path behind it survives and the
    // query is masked by the usual rule.
    EXPECT_EQ(NetworkApi::SafeUrl("https://h/v1/special_events/invite_only/SECRET42/x?k=v"),
              "https://h/v1/special_events/invite_only/***/x?k=***");
}

}  // namespace
}  // namespace PipelineTests
