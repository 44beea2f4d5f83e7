/*
 * Runs the client as a separate process against a local server and judges each start-up by its
 * exit status and the scene names in its captured output. Each test sets up the server's state or
 * faults first, then calls RunClient, which returns once the timed run is over. The tests share no
 * state, as servers and data folders are made anew.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandRun;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::RunCommand;
using Quorvel::TestSupport::ScratchDir;

namespace {

// Runs the client headless for `seconds` against `host`, in a fresh data folder.
CommandRun RunClient(const std::string& host, double seconds, const std::string& extra = {}) {
    // A named local, so the folder object outlives the run; each call starts without data kept by
    // an earlier one.
    const ScratchDir data("e2e-startup");
    return RunCommand(ClientCommand(data.Path(), host, "--run-for " + std::to_string(seconds) + " " + extra));
}

}  // namespace

TEST(StartupEndToEndTest, SignedInSeededPlayerReachesTheShell) {
    LocalServerProcess server;
    auto run = RunClient(server.Host(), 5);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Logged("Scene activated: AppEntry")) << run.output;
    EXPECT_TRUE(run.Logged("Scene activated: Shell")) << run.output;
    // Shell may be reached and then left for the error page within the run, which the check above
    // alone would miss.
    EXPECT_FALSE(run.Logged("Scene activated: ErrorPage")) << run.output;
}

TEST(StartupEndToEndTest, PlayerWithoutASessionReachesTheLandingPage) {
    LocalServerOptions o;
    o.noSession = true;
    LocalServerProcess server(o);
    auto run = RunClient(server.Host(), 5);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Logged("Scene activated: LandingPage")) << run.output;
}

TEST(StartupEndToEndTest, FaultsReachTheErrorPageWithTheirText) {
    struct Case {
        std::vector<std::string> fail;
        // Empty leaves the server without a minimum version; 99.0.0 makes the client count as out
        // of date.
        std::optional<std::string> clientMinVersion;
        std::string expected;
    };
    const Case cases[] = {
        {{"/startup=0"}, std::nullopt, "Error page for NetworkConnectionUnavailable: Network unavailable."},
        {{"/startup=403"}, std::nullopt, "Error page for GeoFencingViolation: This app is not yet supported"},
        {{"/startup=500"},
         std::nullopt,
         "Error page for TransientClient: A network error has occured!\nHTTP code 500"},
        {{},
         std::string("99.0.0"),
         "Error page for ClientOutOfDate: Your version of the app is out of date."},
    };
    for (const auto& c : cases) {
        LocalServerOptions o;
        o.fail = c.fail;
        o.clientMinVersion = c.clientMinVersion;
        // A new server per row, so one row's fault can't carry over into the next.
        LocalServerProcess server(o);
        auto run = RunClient(server.Host(), 6);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.Logged("Scene activated: ErrorPage")) << run.output;
        EXPECT_TRUE(run.Logged(c.expected)) << c.expected << "\n" << run.output;
    }
}

TEST(StartupEndToEndTest, TwoServiceUnavailableRepliesThenSuccessGetThrough) {
    LocalServerOptions o;
    // The first two reads get 503 and the third succeeds, within the limit.
    o.fail = {"/users=503,2"};  // the user read allows 5 attempts
    LocalServerProcess server(o);
    // Two back-off waits of up to 1.4 s and 2.2 s come before the answer.
    auto run = RunClient(server.Host(), 9);
    EXPECT_TRUE(run.Logged("Scene activated: Shell")) << run.output;
    // Shows that the shell was reached through a retry, not because the fault was never hit.
    EXPECT_TRUE(run.Logged("Retrying request: Attempt 1")) << run.output;
}

TEST(StartupEndToEndTest, NoServerReachableEndsOnTheNetworkErrorPageWithAScreenshot) {
    // Chosen here because RunClient's data folder is local to it; the process id keeps parallel
    // runs apart.
    auto shot =
        std::filesystem::temp_directory_path() / ("quorvel-e2e-" + std::to_string(::getpid()) + ".png");
    // No server is started, so this relies on nothing listening on port 9. The quotes keep a path
    // with spaces as one argument.
    auto run = RunClient("http://127.0.0.1:9", 6, "--screenshot '" + shot.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Logged("Error page for NetworkConnectionUnavailable: Network unavailable."))
        << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Existence alone would also pass for an empty file.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    std::filesystem::remove(shot);
}
