// End to end: the real `quorvel` binary in a real window (under xvfb-run in
// CI) against the real `quorvel-localserver`, driven by the X server's own
// mouse (xdotool): the home screen's PLAY opens the matchmaking screen, the
// search finds the bot, the match (left unanswered, so its first round's
// timer ends it) leads to the game summary, and its CONTINUE goes back to the
// home screen. The player has no onboarding game, so no tutorial cards come
// before the search. QUORVEL_HOME_SHOT=FILE.png keeps the last frame.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <boost/json.hpp>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClickClientWindow;
using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::Occurrences;
using Quorvel::TestSupport::ScratchDir;

// Skipped without an X display or xdotool; on an X display of its own.
using MatchmakingEndToEndTest = Quorvel::TestSupport::RealWindowTest;

namespace {

// In the client's 540 x 960 window, from its top-left corner: the home
// screen's PLAY and the summary's CONTINUE.
constexpr int PLAY_X = 270, PLAY_Y = 677;
constexpr int CONTINUE_X = 270, CONTINUE_Y = 770;

}  // namespace

TEST_F(MatchmakingEndToEndTest, FromTheHomeScreensPlayThroughAMatchToTheSummaryAndBackHome) {
    // The seeded player without an onboarding game.
    const ScratchDir seeds("e2e-matchmaking-seeds");
    std::filesystem::remove_all(seeds.Path());
    std::filesystem::copy(LocalServerProcess::DataDir(), seeds.Path(), std::filesystem::copy_options::recursive);
    {
        std::stringstream text;
        text << std::ifstream(std::filesystem::path(seeds.Path()) / "player.json").rdbuf();
        auto player = boost::json::parse(text.str());
        player.as_object()["onboard_game"] = nullptr;
        std::ofstream(std::filesystem::path(seeds.Path()) / "player.json", std::ios::trunc)
            << boost::json::serialize(player);
    }
    LocalServerOptions o;
    o.dataDir = seeds.Path().string();
    o.extraArgs = {"--round-timer", "1500,500", "--matchmaking", "waiting_opponent:1,confirmed:1,playing"};
    LocalServerProcess server(o);
    const ScratchDir data("e2e-matchmaking");
    const char* shot = std::getenv("QUORVEL_HOME_SHOT");
    const std::string cmd = ClientCommand(
        data.Path(), server.Host(),
        "--run-for 40" + (shot ? std::string(" --screenshot '") + shot + "'" : std::string()) + " 2>&1", true);
    FILE* client = ::popen(cmd.c_str(), "r");
    ASSERT_NE(client, nullptr);
    std::string output;
    std::array<char, 4096> line{};
    int shells = 0;
    std::thread clicker;
    bool left = false;
    // Set once the summary has been left: its button's place is the home
    // screen's PLAY after that.
    std::atomic<bool> summaryLeft{false};
    while (std::fgets(line.data(), line.size(), client)) {
        const std::string text(line.data());
        output += text;
        if (text.find("Leaving the game summary.") != std::string::npos) summaryLeft = true;
        if (text.find("Scene activated: Shell") == std::string::npos) continue;
        ++shells;
        if (clicker.joinable()) clicker.join();
        if (shells == 1) {
            clicker = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                ClickClientWindow(PLAY_X, PLAY_Y);
            });
        } else if (shells == 2 && !left) {
            left = true;
            // The summary over the shell: its button turns interactive once
            // its requests are in and the ring has filled.
            clicker = std::thread([&summaryLeft] {
                for (int i = 0; i < 4 && !summaryLeft; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                    if (!summaryLeft) ClickClientWindow(CONTINUE_X, CONTINUE_Y);
                }
            });
        }
    }
    const int rc = ::pclose(client);
    if (clicker.joinable()) clicker.join();
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << output;
    EXPECT_GE(Occurrences(output, "Starting matchmaking."), 1) << output;
    EXPECT_GE(Occurrences(output, "Scene activated: Game"), 1) << "the search leads into the match\n" << output;
    EXPECT_EQ(shells, 2) << "the match ends back in the shell\n" << output;
    EXPECT_EQ(Occurrences(output, "Leaving the game summary."), 1) << "the summary's CONTINUE leaves it\n" << output;
    EXPECT_EQ(Occurrences(output, "Exception during matchmaking"), 0) << output;
    EXPECT_EQ(Occurrences(output, "Exception in game"), 0) << output;
    // Back on the home screen, which the shell opened again after the match.
    EXPECT_EQ(Occurrences(output, "Shell loaded Bottom Bar Screen 'HomeScreen' with data"), 2) << output;
    EXPECT_EQ(Occurrences(output, "Starting matchmaking."), 1) << "no second search\n" << output;
    EXPECT_EQ(Occurrences(output, "There is no active screen on the shell"), 0) << output;
}
