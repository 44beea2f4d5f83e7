// The headers of a request to the system's server and to a foreign host, and
// the version check of a successful reply with its fatal unload.

#include "PipelineFixture.h"
#include "engine/system/Application.h"

namespace PipelineTests {
namespace {

// A missing header comes back as "<absent>", so a header sent with an empty value, which gives "",
// can be told from one that was not sent.
std::string Header(const Seen& seen, const std::string& name) {
    auto it = seen.headers.find(name);
    return it == seen.headers.end() ? "<absent>" : it->second;
}

using HeadersTest = PipelineTest;

// The expected values are those the fixture sets up. The server version sent is the minimum this
// client accepts, not a version learned from a reply.
TEST_F(HeadersTest, SignedInRequestCarriesTheTokenAndTheFourClientHeaders) {
    auto outcome = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(outcome.completed);
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/v1/probe");
    EXPECT_EQ(Header(seen[0], "Authorization"), "Bearer token-abc");
    EXPECT_EQ(Header(seen[0], "X-QV-Device-Id"), "device-1");
    EXPECT_EQ(Header(seen[0], "X-QV-Client-Version"), "1.4.2");
    EXPECT_EQ(Header(seen[0], "X-QV-Server-Version"), "3.0");
    EXPECT_EQ(Header(seen[0], "X-QV-OS-Version"), Engine::Application::OperatingSystem());
}

TEST_F(HeadersTest, SignedOutRequestHasNoAuthorizationButTheOtherHeaders) {
    auth->SignOut();
    auto request = std::make_shared<ProbeRequest>();
    request->SetCheckAuth(false);  // nothing to refresh for a signed-out player
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.completed);
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Header(seen[0], "Authorization"), "<absent>");
    EXPECT_EQ(Header(seen[0], "X-QV-Device-Id"), "device-1");
    EXPECT_EQ(Header(seen[0], "X-QV-Client-Version"), "1.4.2");
    EXPECT_EQ(Header(seen[0], "X-QV-Server-Version"), "3.0");
    EXPECT_NE(Header(seen[0], "X-QV-OS-Version"), "<absent>");
}

// The user stays signed in and only the token is empty. The header has to be left out altogether,
// not sent as "Bearer " with nothing behind it.
TEST_F(HeadersTest, EmptyTokenSendsNoAuthorization) {
    auth->user.AccessToken = "";
    ASSERT_TRUE(Run(std::make_shared<ProbeRequest>()).completed);
    EXPECT_EQ(Header(server.SeenRequests().at(0), "Authorization"), "<absent>");
}

// The scripted minimum of 9.0 is far above the client's 1.4.2 and would be fatal from the system's
// own server. MinClientVersion must stay unset too: a foreign reply's version headers are not even
// stored.
TEST_F(HeadersTest, ForeignHostGetsNoHeaderNoTokenCheckAndNoVersionCheck) {
    // A reply that would fail the client check for the system's own server.
    server.Script("/v1/probe", {Reply{200, R"({"data":{}})", {{"X-QV-Client-Version", "9.0"}}}});
    auto outcome = Run(std::make_shared<ForeignProbeRequest>());
    ASSERT_TRUE(outcome.completed);
    auto seen = server.SeenRequests().at(0);
    for (const char* name : {"Authorization", "X-QV-Device-Id", "X-QV-Client-Version", "X-QV-Server-Version",
                             "X-QV-OS-Version"}) {
        EXPECT_EQ(Header(seen, name), "<absent>") << name;
    }
    EXPECT_EQ(auth->refreshes, 0);
    EXPECT_FALSE(QuorvelClientInfo::MinClientVersion.has_value());
    EXPECT_TRUE(unloader->calls.empty());
}

TEST_F(HeadersTest, TokenCheckRunsBeforeEveryAttemptAndSendsTheRefreshedToken) {
    // The 503 forces a second attempt, which is what lets the test see whether the token is
    // checked again.
    server.Script("/v1/probe", {Reply{503, "busy"}, Reply{}});
    // The captured pointer lives in the lambda object and not in the coroutine's frame, so the
    // lambda must outlive the task; keeping it in auth->refresh does that. The counter already
    // stands at 1 on the first refresh, hence "token-1" and then "token-2".
    auth->refresh = [this]() -> Engine::Task<void> {
        auth->user.AccessToken = "token-" + std::to_string(auth->refreshes);
        co_return;
    };
    ASSERT_TRUE(Run(std::make_shared<ProbeRequest>()).completed);
    auto seen = server.SeenRequests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(Header(seen[0], "Authorization"), "Bearer token-1");
    EXPECT_EQ(Header(seen[1], "Authorization"), "Bearer token-2");
}

// ---- versions ------------------------------------------------------------

struct VersionCase {
    // The order matters to the rows below: client and minServer are set locally, while minClient
    // and server travel in the reply's headers. An empty minClient or server leaves its header
    // out.
    std::optional<std::string> client, minClient, minServer, server;
    ApplicationError verdict;
};

class VersionCheckTable : public PipelineTest, public ::testing::WithParamInterface<VersionCase> {};

// In a reply, the client version header holds the lowest client the server accepts, and the server
// version header holds the server's own version. The client is compared with the first, and the
// second with the local minimum.
TEST_P(VersionCheckTable, ComparesEachSideWithTheMinimumOfTheOther) {
    const auto& c = GetParam();
    // These are set before the call because the request's own headers are built from them as well
    // as the later check.
    QuorvelClientInfo::CurrentClientVersion = c.client;
    QuorvelClientInfo::MinServerVersion = c.minServer;
    std::map<std::string, std::string> headers;
    if (c.minClient) headers["X-QV-Client-Version"] = *c.minClient;
    if (c.server) headers["X-QV-Server-Version"] = *c.server;
    server.Script("/v1/probe", {Reply{200, R"({"data":{}})", headers}});
    // The request headers need a client and a minimum server version.
    auto outcome = Run(std::make_shared<ProbeRequest>());
    if (c.verdict == ApplicationError::None) {
        EXPECT_TRUE(outcome.completed);
        EXPECT_TRUE(unloader->calls.empty());
        return;
    }
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_TRUE(e.IsFatal());
    EXPECT_EQ(e.ApplicationError(), c.verdict);
    // The reply itself came with 200; the failed check puts its own status on the exception.
    EXPECT_EQ(e.StatusCode(), 400);
    if (c.verdict == ApplicationError::ClientOutOfDate) {
        EXPECT_EQ(e.Message(), "Application failed version checking. This client is too old for the server.");
        EXPECT_EQ(e.ErrCode(), ErrCode::IncompatibleClientVersion);
    } else {
        EXPECT_EQ(e.Message(), "Application failed version checking. The server is too old for this client.");
        EXPECT_EQ(e.ErrCode(), ErrCode::IncompatibleServerVersion);
    }
    ASSERT_EQ(unloader->calls.size(), 1u);
    EXPECT_EQ(unloader->calls[0].error, c.verdict);
    EXPECT_TRUE(unloader->calls[0].wasErrorDriven);
    // The unload ran to its end before the caller saw the exception, and the
    // unloader was handed that very exception.
    EXPECT_EQ(outcome.unloadsFinishedBefore, 1);
    // Two exception pointers are equal only when they refer to the same exception object, so a
    // copy with equal content would fail here.
    EXPECT_EQ(unloader->calls[0].e, outcome.error);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCheckTable,
    ::testing::Values(
        VersionCase{"1.4.2", "1.5", "3.0", "3.0", ApplicationError::ClientOutOfDate},
        VersionCase{"1.5", "1.5.0", "3.0", "3.0", ApplicationError::ClientOutOfDate},  // absent build < 0
        VersionCase{"0.0.0", "9.0", "3.0", "3.0", ApplicationError::None},             // snapshot client
        VersionCase{"0.0.0.5", "9.0", "3.0", "3.0", ApplicationError::None},
        VersionCase{"0.0", "9.0", "3.0", "3.0", ApplicationError::ClientOutOfDate},  // not a snapshot
        VersionCase{"1.4.2", "1.4.2", "3.2", "3.1.9", ApplicationError::ServerOutOfDate},
        VersionCase{"1.4.2", "1.4.2", "3.2", "3.1.9.4", ApplicationError::None},         // snapshot server
        VersionCase{"1.4.2", "1.5", "3.2", "3.1.9", ApplicationError::ServerOutOfDate},  // both: the server's
        VersionCase{"1.4.2", "1.4.2", "3.0", "3.0", ApplicationError::None},
        VersionCase{"1.4.2", std::nullopt, "3.0", std::nullopt, ApplicationError::None},  // no headers
        VersionCase{"1.4.2-beta", "9.0", "3.0", "3.0", ApplicationError::None}));  // unparsable: skipped

// The versions are read again whenever a reply's or the client's own differ
// from the last ones, in either direction.
TEST_F(PipelineTest, EachReplyIsCheckedAgainstTheVersionsOfThatMoment) {
    struct Step {
        std::string server, minServer;
        ApplicationError verdict;
    };
    // First the reply's version falls to 2.9 and recovers, then the local minimum rises to 3.1
    // while the reply stays at 3.0. A verdict remembered from an earlier reply, or renewed only
    // when one of the two changes, would fail a step.
    const Step steps[] = {
        {"3.0", "3.0", ApplicationError::None}, {"2.9", "3.0", ApplicationError::ServerOutOfDate},
        {"3.0", "3.0", ApplicationError::None}, {"3.0", "3.1", ApplicationError::ServerOutOfDate},
        {"3.2", "3.1", ApplicationError::None},
    };
    QuorvelClientInfo::CurrentClientVersion = "1.4.2";
    for (const auto& step : steps) {
        QuorvelClientInfo::MinServerVersion = step.minServer;
        // No client version header is sent, so only the server side can decide a step.
        server.Script("/v1/probe", {Reply{200, R"({"data":{}})", {{"X-QV-Server-Version", step.server}}}});
        auto outcome = Run(std::make_shared<ProbeRequest>());
        if (step.verdict == ApplicationError::None) {
            EXPECT_TRUE(outcome.completed) << step.server << " against " << step.minServer;
        } else {
            ASSERT_TRUE(outcome.error) << step.server << " against " << step.minServer;
            EXPECT_EQ(outcome.Network().ApplicationError(), step.verdict);
        }
    }
}

TEST_F(PipelineTest, ReplyWithoutVersionHeadersClearsTheStoredVersionsAndLogsTheParse) {
    // Both are filled first, so that finding them empty afterwards proves they were cleared and
    // not just never set.
    QuorvelClientInfo::MinClientVersion = "1.0";
    QuorvelClientInfo::CurrentServerVersion = "3.0";
    ASSERT_TRUE(Run(std::make_shared<ProbeRequest>()).completed);
    EXPECT_FALSE(QuorvelClientInfo::MinClientVersion.has_value());
    EXPECT_FALSE(QuorvelClientInfo::CurrentServerVersion.has_value());
    // A missing header is logged as a parse error, yet the call still completes: an absent version
    // skips its comparison and does not fail the request.
    bool logged = false;
    for (const auto& line : log.Texts(Engine::LogLevel::Error)) {
        logged = logged || line.find("An error occured when parsing version: ") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// The 404 carries a version header of 7.0, which would be both stored and fatal on a successful
// reply. Here the stored 1.0 survives, so an error reply's headers are not read for versions.
TEST_F(PipelineTest, FailedSendKeepsTheVersionsOfTheLastSuccessfulReply) {
    QuorvelClientInfo::MinClientVersion = "1.0";
    server.Script("/v1/probe", {Reply{404, "missing", {{"X-QV-Client-Version", "7.0"}}}});
    EXPECT_TRUE(Run(std::make_shared<ProbeRequest>()).error);
    EXPECT_EQ(QuorvelClientInfo::MinClientVersion, "1.0");
}

// The minimum of 2.0 makes the client's 1.4.2 too old, and the unload this starts then throws.
// That second exception must not take the place of the first, and the failure hook must still run
// once.
TEST_F(PipelineTest, UnloadThatThrowsStillHandsTheFatalExceptionToTheCaller) {
    unloader->throws = true;
    server.Script("/v1/probe", {Reply{200, R"({"data":{}})", {{"X-QV-Client-Version", "2.0"}}}});
    auto request = std::make_shared<ProbeRequest>();
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.Network().ApplicationError(), ApplicationError::ClientOutOfDate);
    EXPECT_EQ(request->failureHooks, 1);
    EXPECT_EQ(request->successHooks, 0);  // the reply's record is never read
}

// The unload is optional to the fatal path: with no unloader set, the exception is delivered just
// the same and stays marked as fatal.
TEST_F(PipelineTest, FatalFailureWithoutAnUnloaderStillReachesTheCaller) {
    NetworkApi::SetApplicationUnloader(nullptr);
    server.Script("/v1/probe", {Reply{200, R"({"data":{}})", {{"X-QV-Client-Version", "2.0"}}}});
    auto outcome = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.Network().IsFatal());
}

}  // namespace
}  // namespace PipelineTests
