// End to end: the real `quorvel` binary in a real window (under xvfb-run in
// CI) against the real `quorvel-localserver`, driven by the X server's own
// mouse (xdotool): the shell's PLAY opens the matchmaking screen, the search
// finds the bot, the match (left unanswered, so its first round's timer ends
// it) leads to the game summary, and its CONTINUE goes back to the shell.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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

// In the client's 540 x 960 window, from its top-left corner: the shell's
// PLAY (at 30 % of the height from the bottom) and the summary's CONTINUE.
constexpr int PLAY_X = 270, PLAY_Y = 672;
constexpr int CONTINUE_X = 270, CONTINUE_Y = 770;

}  // namespace

TEST_F(MatchmakingEndToEndTest, FromTheShellsPlayThroughAMatchToTheSummaryAndBack) {
    LocalServerOptions o;
    o.extraArgs = {"--round-timer", "1500,500", "--matchmaking", "waiting_opponent:1,confirmed:1,playing"};
    LocalServerProcess server(o);
    const ScratchDir data("e2e-matchmaking");
    const std::string cmd = ClientCommand(data.Path(), server.Host(), "--run-for 90 2>&1", true);
    FILE* client = ::popen(cmd.c_str(), "r");
    ASSERT_NE(client, nullptr);
    std::string output;
    std::array<char, 4096> line{};
    int shells = 0;
    std::thread clicker;
    bool left = false;
    while (std::fgets(line.data(), line.size(), client)) {
        const std::string text(line.data());
        output += text;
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
            clicker = std::thread([] {
                for (int i = 0; i < 4; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                    ClickClientWindow(CONTINUE_X, CONTINUE_Y);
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
}
