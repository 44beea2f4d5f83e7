// The attempt loop: which statuses are retried, the waits between attempts
// on the virtual clock, and how the loop ends.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PipelineFixture.h"

namespace PipelineTests {
namespace {

// A port on 127.0.0.1 that nothing listens on: every send gets no answer.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one, and getsockname then writes the chosen number
    // into addr. The socket is closed without ever listening, so connections to that port are
    // refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class RetryTest : public PipelineTest {
protected:
    // The measured wait before each retried attempt, in ms: from the retry
    // (just before the wait) to the next web request being built.
    static std::vector<double> Waits(const ProbeRequest& r) {
        // Three attempts give three builds and two retries, hence two waits. A retry that no build
        // follows, such as a cancelled one, is left out by the second condition. The recorded
        // times are in seconds.
        std::vector<double> out;
        for (std::size_t i = 0; i < r.retriedAt.size() && i + 1 < r.builtAt.size(); ++i) {
            out.push_back((r.builtAt[i + 1] - r.retriedAt[i]) * 1000.0);
        }
        return out;
    }
    // Each wait is back-off + drawn jitter, up to one frame later (the
    // virtual clock resumes a delay on the first frame at or after it).
    void ExpectWaits(const ProbeRequest& r, const std::vector<int>& backOffs) {
        auto waits = Waits(r);
        // One draw is expected per wait, so jitters must hold the draws of this request alone. A
        // failing ASSERT leaves this helper, not the calling test.
        ASSERT_EQ(waits.size(), backOffs.size());
        ASSERT_EQ(jitters.size(), backOffs.size());
        for (std::size_t i = 0; i < waits.size(); ++i) {
            EXPECT_GE(jitters[i], 0);
            EXPECT_LT(jitters[i], r.MaxJitterTime());
            // With a back-off of 800 and a jitter of 137, 937 is expected and 936.5 to about 954.2
            // is accepted: 0.5 ms of tolerance at both ends and one frame of 1000 / 60 ms at the
            // top.
            const double expected = backOffs[i] + jitters[i];
            EXPECT_GE(waits[i], expected - 0.5) << "wait " << i;
            EXPECT_LE(waits[i], expected + 1000.0 / 60 + 0.5) << "wait " << i;
        }
    }
};

class RetryableStatus : public RetryTest, public ::testing::WithParamInterface<int> {};

TEST_P(RetryableStatus, IsRetriedUpToTheAttemptLimitWithGrowingWaits) {
    const int status = GetParam();
    std::shared_ptr<QuorvelApi> client = api;
    // Status 0 means that no answer came, which a server cannot send, so this case uses a closed
    // port. The other codes are scripted once and repeat for all three attempts.
    if (status == 0) {
        client = MakeApi("http://127.0.0.1:" + std::to_string(ClosedPort()));
    } else {
        server.Script("/v1/probe", {Reply{status, "<html>down</html>", {}, "text/html"}});
    }
    auto request = std::make_shared<ProbeRequest>("/probe", 3);
    auto outcome = Run(client, request);
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_EQ(e.StatusCode(), status);
    EXPECT_EQ(e.ApplicationError(), ApplicationError::Unknown);
    EXPECT_FALSE(e.IsFatal());
    EXPECT_EQ(request->builtAt.size(), 3u);
    EXPECT_EQ(request->Attempts(), 3);
    // The first retry is attempt 2, so the back-offs are 400 x 2 = 800 and 400 x 3 = 1200.
    ExpectWaits(*request, {800, 1200});  // min(400 x n, 5000) before attempt n
    EXPECT_EQ(request->failureHooks, 1);
    EXPECT_TRUE(unloader->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, RetryableStatus, ::testing::Values(0, 408, 500, 502, 503, 504, 522, 524));

class FinalStatus : public RetryTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinalStatus, EndsTheRequestAtOnceWithoutAWait) {
    server.Script("/v1/probe", {Reply{GetParam(), "no"}});
    auto request = std::make_shared<ProbeRequest>("/probe", 3);
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.Network().StatusCode(), GetParam());
    EXPECT_EQ(outcome.Network().ApplicationError(), ApplicationError::Unknown);
    EXPECT_EQ(request->builtAt.size(), 1u);
    // Working out a wait draws jitter, so an empty list shows that no wait was prepared.
    EXPECT_TRUE(jitters.empty());
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());
}

// 429 and 501 belong here: unlike 408 and the 5xx codes in the list above, they end the request.
INSTANTIATE_TEST_SUITE_P(Statuses, FinalStatus, ::testing::Values(400, 401, 403, 404, 409, 429, 501));

TEST_F(RetryTest, FiveAttemptsWait800To2000AndTheCapBindsTheBackOffOnly) {
    server.Script("/v1/probe", {Reply{503, "busy"}});
    auto five = std::make_shared<ProbeRequest>("/probe", 5);
    Run(five);
    ExpectWaits(*five, {800, 1200, 1600, 2000});

    // Still holds the four draws of the first request, which would break the count in ExpectWaits.
    jitters.clear();
    auto capped = std::make_shared<ProbeRequest>("/probe", 3);
    // Jitter of up to 999 is added after the cap, so a wait can reach 5999 ms.
    capped->SetTimes(3000, 5000, 1000);
    Run(capped);
    ExpectWaits(*capped, {5000, 5000});  // min(6000, 5000), min(9000, 5000), plus jitter on top
}

TEST_F(RetryTest, JitterBoundOfOneAddsNothing) {
    server.Script("/v1/probe", {Reply{500, "x"}});
    auto request = std::make_shared<ProbeRequest>("/probe", 2);
    // The bound is exclusive, so 1 leaves just a jitter of 0 and the wait is 400 x 2 = 800.
    request->SetTimes(400, 5000, 1);
    Run(request);
    auto waits = Waits(*request);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_GE(waits[0], 800 - 0.5);
    EXPECT_LE(waits[0], 800 + 1000.0 / 60 + 0.5);
}

TEST_F(RetryTest, RetryThenSuccessAnswersFromTheSecondAttempt) {
    // The second body has no success field and still counts as a success.
    server.Script("/v1/probe", {Reply{500, "x"}, Reply{200, R"({"data":{}})"}});
    auto request = std::make_shared<ProbeRequest>();
    auto outcome = Run(request);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(request->builtAt.size(), 2u);
    EXPECT_EQ(request->successHooks, 1);
    EXPECT_EQ(request->failureHooks, 0);
    EXPECT_TRUE(request->IsComplete());
}

TEST_F(RetryTest, RetriesAreWarningsWithoutUploadAndOnlyTheFinalFailureReachesTheCaller) {
    server.Script("/v1/probe", {Reply{503, "busy"}});
    auto request = std::make_shared<ProbeRequest>("/probe", 3);
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    auto warnings = log.Texts(Engine::LogLevel::Warning);
    // Three attempts have two retries; the third failure goes to the caller as an exception, not
    // to the log as a warning.
    ASSERT_EQ(warnings.size(), 2u);
    // rfind from position 0 can match only at the start, so a result of 0 tests for a prefix.
    EXPECT_EQ(warnings[0].rfind("[Quorvel.Common.Networking.QuorvelApi] Retrying request: Attempt 1: "
                                "Error executing request ProbeRequest: ",
                                0),
              0u)
        << warnings[0];
    EXPECT_NE(warnings[1].find("Attempt 2: "), std::string::npos);
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Exception).empty());
    EXPECT_TRUE(crashReporter->Reports().empty());
}

TEST_F(RetryTest, NoAttemptLeftFailsWithTheLoopEndError) {
    // A limit of 0 gives the loop no turn: no web request is built, and the 400 below comes from
    // the client, not from a reply.
    auto request = std::make_shared<ProbeRequest>("/probe", 0);
    auto outcome = Run(request);
    ASSERT_TRUE(outcome.error);
    auto e = outcome.Network();
    EXPECT_EQ(e.Message(), "Error performing request: failed for unknown reason");
    EXPECT_EQ(e.StatusCode(), 400);
    EXPECT_FALSE(e.IsFatal());
    EXPECT_TRUE(request->builtAt.empty());
    EXPECT_TRUE(server.SeenRequests().empty());
}

TEST_F(RetryTest, CancelDuringTheWaitSendsNothingMore) {
    server.Script("/v1/probe", {Reply{503, "busy"}});
    auto request = std::make_shared<ProbeRequest>("/probe", 3);
    Outcome outcome;
    // Started by hand because Run returns only after the call has ended or timed out, and this
    // test must act in the middle of it.
    auto done = Engine::Start([](std::shared_ptr<QuorvelApi> c, std::shared_ptr<ProbeRequest> r,
                                 Outcome& out) -> Engine::Task<void> {
        try {
            co_await c->ExecuteRequest(r, "Cancel", "RetryTest.cpp", 1);
        } catch (...) {
            out.error = std::current_exception();
        }
    }(api, request, outcome));
    // Stops once the retry is recorded, just before a wait of at least 800 ms, so the cancel falls
    // inside that wait.
    ASSERT_TRUE(host.RunUntil([&] { return !request->retriedAt.empty(); }, 10));
    request->CancelRequest();
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 10));
    ASSERT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.Network().IsFatal());
    EXPECT_EQ(outcome.Network().Message().rfind("Exception performing request: ", 0), 0u);
    // The script would answer again, so a count of 1 shows that attempt 2 was not sent.
    EXPECT_EQ(server.SeenRequests().size(), 1u);
}

}  // namespace
}  // namespace PipelineTests
