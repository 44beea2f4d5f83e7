// End to end: the leaderboard screen in the real `quorvel` binary's window
// (under Xvfb), opened from the shell with the developer option `--open-tab
// LeaderboardScreen` against the real local server, its pills switched by
// mouse clicks sent to the window (xdotool). The feed shows first (it reads
// no board); each pill clicked after it reads its own board once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::Occurrences;
using Quorvel::TestSupport::ReadFile;
using Quorvel::TestSupport::ScratchDir;

// Skipped without an X display or xdotool; on an X display of its own.
using LeaderboardEndToEndTest = Quorvel::TestSupport::RealWindowTest;

TEST_F(LeaderboardEndToEndTest, ClickedPillsSwitchTheLeaderboardScreensBoards) {
    const ScratchDir data("e2e-leaderboards");
    LocalServerOptions options;
    options.logFile = (data / "server.txt").string();
    LocalServerProcess server(options);
    // The pills stand 149 pixels down the 540 x 960 window: "GEMS" at x 185, then "MONEY WON" at 300
    // (each selected pill scrolls to the strip's middle, so the next is clicked after it settles).
    const std::string client = ClientCommand(
        data.Path(), server.Host(),
        "--run-for 40 --open-tab LeaderboardScreen --screenshot '" + (data / "last.png").string() + "'", true);
    const std::string out = (data / "out.txt").string();
    const std::string script = "(" + client + ") > '" + out +
                               "' 2>&1 & pid=$!; "
                               "for i in $(seq 1 60); do grep -q 'Scene activated: Shell' '" +
                               out +
                               "' && break; sleep 0.5; done; sleep 4; "
                               "w=$(xdotool search --name '^Quorvel$' 2>/dev/null | head -1); "
                               "xdotool mousemove --window $w 185 149 click 1 >/dev/null 2>&1; sleep 3; "
                               "xdotool mousemove --window $w 300 149 click 1 >/dev/null 2>&1; sleep 3; "
                               "kill $pid; wait $pid";
    const int status = std::system(script.c_str());
    (void)status;
    const std::string output = ReadFile(out);
    const std::string served = ReadFile(data / "server.txt");
    if (const char* keep = std::getenv("QUORVEL_LEADERBOARD_PNG"))
        std::filesystem::copy_file(data / "last.png", std::filesystem::path(keep) / "leaderboard-e2e.png",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(output.find("Scene activated: Shell"), std::string::npos) << output;
    EXPECT_GE(Occurrences(served, "GET /v1/feeds/activity"), 1) << "the feed first\n" << served;
    EXPECT_GE(Occurrences(served, "GET /v1/users/leaderboard"), 2) << "a board for each clicked pill\n"
                                                                   << served;
    EXPECT_EQ(output.find("Unsupported View"), std::string::npos) << output;
}
