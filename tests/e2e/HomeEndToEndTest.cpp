// End to end: the real `quorvel` binary, headless, against the real
// `quorvel-localserver`: the signed-in player lands on the home screen (and
// stays on it), a push note for a received challenge opened at start-up
// shows the head-to-head screen over it, and --open-tab still opens a
// bottom-bar screen in place of it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerProcess;

namespace {

struct ClientRun {
    int status = -1;
    std::string output;
    bool Logged(const std::string& text) const { return output.find(text) != std::string::npos; }
    // Where `text` first appears (npos when never).
    std::size_t At(const std::string& text) const { return output.find(text); }
    std::size_t LastAt(const std::string& text) const { return output.rfind(text); }
};

ClientRun RunClient(const std::string& host, double seconds, const std::string& extra) {
    auto data = std::filesystem::temp_directory_path() /
                ("quorvel-e2e-home-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(data);
    const std::string cmd = "QUORVEL_DATA_DIR='" + data.string() + "' QUORVEL_SERVER_HOST_URL='" + host +
                            "' '" + QUORVEL_CLIENT_EXE + "' --headless --stack LOCAL --run-for " +
                            std::to_string(seconds) + " " + extra + " 2>&1";
    ClientRun run;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) run.output.append(buf.data(), n);
    const int rc = ::pclose(p);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::filesystem::remove_all(data);
    return run;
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
    const auto home = run.At(HOME), pvp = run.At("Presenting Quorvel.Common.Views.PvPScreen");
    ASSERT_NE(home, std::string::npos) << run.output;
    ASSERT_NE(pvp, std::string::npos) << run.output;
    EXPECT_LT(home, pvp) << "the head-to-head goes over the home screen\n" << run.output;
    EXPECT_FALSE(run.Logged("Dismissing Quorvel.Common.Views.PvPScreen")) << run.output;
}

TEST(HomeEndToEndTest, OpenTabOpensABottomBarScreenInPlaceOfTheHomeScreen) {
    LocalServerProcess server;
    auto run = RunClient(server.Host(), 6, "--open-tab LeaderboardScreen");
    EXPECT_EQ(run.status, 0) << run.output;
    const auto board = run.LastAt("Presenting Quorvel.Common.Components.LeaderboardScreen");
    ASSERT_NE(board, std::string::npos) << run.output;
    const auto home = run.LastAt(HOME);
    EXPECT_TRUE(home == std::string::npos || home < board) << "the tab stays on top\n" << run.output;
    EXPECT_FALSE(run.Logged("There is no active screen on the shell")) << run.output;
}
