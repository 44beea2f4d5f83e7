// End to end: the real `quorvel` binary, headless, against the real
// `quorvel-localserver`: the signed-in player lands on the home screen (and
// stays on it), a push note for a received challenge opened at start-up
// shows the head-to-head screen over it, and --open-tab still opens a
// bottom-bar screen in place of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerProcess;

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandRun;
using Quorvel::TestSupport::RunCommand;
using Quorvel::TestSupport::ScratchDir;

namespace {

// The client headless for `seconds` against `host`, in a fresh data folder.
CommandRun RunClient(const std::string& host, double seconds, const std::string& extra) {
    const ScratchDir data("e2e-home");
    return RunCommand(ClientCommand(data.Path(), host, "--run-for " + std::to_string(seconds) + " " + extra + " 2>&1"));
}

constexpr const char* HOME = "Presenting Quorvel.Shell.Home.HomeScreen";

}  // namespace

TEST(HomeEndToEndTest, TheSignedInPlayerLandsOnTheHomeScreenAndStaysThere) {
    LocalServerProcess server;
    // QUORVEL_HOME_SHOT=FILE.png keeps the last frame for a look.
    const char* shot = std::getenv("QUORVEL_HOME_SHOT");
    auto run = RunClient(server.Host(), 8, shot ? std::string("--screenshot '") + shot + "'" : std::string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Logged("Shell loaded Bottom Bar Screen 'HomeScreen' with data")) << run.output;
    EXPECT_TRUE(run.Logged(HOME)) << run.output;
    // The watchdog found a screen at every tick, and the home screen's loads worked.
    EXPECT_FALSE(run.Logged("There is no active screen on the shell")) << run.output;
    EXPECT_FALSE(run.Logged("Exception fetching Goals")) << run.output;
    EXPECT_FALSE(run.Logged("Dismissing Quorvel.Shell.Home.HomeScreen")) << run.output;
}

TEST(HomeEndToEndTest, AReceivedChallengesNoteAtStartUpShowsTheHeadToHeadOverTheHomeScreen) {
    LocalServerProcess server;
    const auto file = std::filesystem::temp_directory_path() /
                      ("quorvel-home-push-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"data": {"class": "AsyncGame", "type": "ChallengeReceived",)"
                        << R"( "sessionId": "challenge-kestrel-1"}, "opened": true})";
    auto run = RunClient(server.Host(), 6, "--push '" + file.string() + "'");
    std::filesystem::remove(file);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Logged("Shell received SessionToLoad: type 3 status 4 opponent Kestrel")) << run.output;
    const auto home = run.output.find(HOME), pvp = run.output.find("Presenting Quorvel.Common.Views.PvPScreen");
    ASSERT_NE(home, std::string::npos) << run.output;
    ASSERT_NE(pvp, std::string::npos) << run.output;
    EXPECT_LT(home, pvp) << "the head-to-head goes over the home screen\n" << run.output;
    EXPECT_FALSE(run.Logged("Dismissing Quorvel.Common.Views.PvPScreen")) << run.output;
}

TEST(HomeEndToEndTest, OpenTabOpensABottomBarScreenInPlaceOfTheHomeScreen) {
    LocalServerProcess server;
    auto run = RunClient(server.Host(), 6, "--open-tab LeaderboardScreen");
    EXPECT_EQ(run.status, 0) << run.output;
    const auto board = run.output.rfind("Presenting Quorvel.Common.Components.LeaderboardScreen");
    ASSERT_NE(board, std::string::npos) << run.output;
    const auto home = run.output.rfind(HOME);
    EXPECT_TRUE(home == std::string::npos || home < board) << "the tab stays on top\n" << run.output;
    EXPECT_FALSE(run.Logged("There is no active screen on the shell")) << run.output;
}
