// End to end: the real `quorvel` binary in a real window against the real
// `quorvel-localserver`, driven by the X server's own mouse (xdotool): the
// tower tab's level 3 is selected and played, the match (left unanswered,
// the server ending tower matches as won) leads to the game summary, and its
// CONTINUE uncovers the tower, which replays the win on its ladder and
// balance. The last frame is kept as a PNG when QUORVEL_TOWER_PNG names a
// folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/LocalServerProcess.h"
#include "support/PrivateDisplay.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Times(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(TowerEndToEndTest, PlaysALevelOfTheTowerAndReplaysTheWinOnItsLadder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    const auto dir =
        std::filesystem::temp_directory_path() / ("quorvel-e2e-tower-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "client");
    // The player without an onboarding game, so no tutorial cards come first.
    std::filesystem::copy(LocalServerProcess::DataDir(), dir / "server",
                          std::filesystem::copy_options::recursive);
    auto player = boost::json::parse(ReadFile(dir / "server" / "player.json"));
    player.as_object()["onboard_game"] = nullptr;
    std::ofstream(dir / "server" / "player.json") << boost::json::serialize(player);

    LocalServerOptions options;
    options.dataDir = (dir / "server").string();
    options.logFile = (dir / "served.txt").string();
    options.extraArgs = {"--round-timer", "1500,500",
                         "--matchmaking", "waiting_opponent:1,confirmed:1,playing",
                         "--tower",       "end=won"};
    LocalServerProcess server(options);
    // In the 540 x 960 window: level 3 ($1.00) stands 610 pixels down; once
    // selected it is centred with its PLAY 627 down; the summary's CONTINUE
    // is 770 down.
    const std::string out = (dir / "out.txt").string();
    const std::string client = "env -u SDL_VIDEODRIVER QUORVEL_DATA_DIR='" + (dir / "client").string() +
                               "' QUORVEL_SERVER_HOST_URL='" + server.Host() + "' '" + QUORVEL_CLIENT_EXE +
                               "' --stack LOCAL --run-for 60 --open-tab TowerScreen --screenshot '" +
                               (dir / "last.png").string() + "'";
    const std::string script =
        "(" + client + ") > '" + out + "' 2>&1 & pid=$!; " +
        "for i in $(seq 1 60); do grep -q 'Scene activated: Shell' '" + out +
        "' && break; sleep 0.5; done; "
        "sleep 4; w=$(xdotool search --name '^Quorvel$' 2>/dev/null | head -1); "
        "xdotool mousemove --window $w 270 610 click 1 >/dev/null 2>&1; sleep 2; "
        "xdotool mousemove --window $w 270 627 click 1 >/dev/null 2>&1; "
        "for i in $(seq 1 80); do [ $(grep -c 'Scene activated: Shell' '" +
        out +
        "') -ge 2 ] && break; sleep 0.5; done; "
        "for i in $(seq 1 8); do sleep 2; grep -q 'Leaving the game summary.' '" +
        out +
        "' && break; xdotool mousemove --window $w 270 770 click 1 >/dev/null 2>&1; done; "
        "sleep 6; kill $pid; wait $pid";
    (void)std::system(script.c_str());
    const std::string output = ReadFile(out);
    const std::string served = ReadFile(dir / "served.txt");
    if (const char* keep = std::getenv("QUORVEL_TOWER_PNG"))
        std::filesystem::copy_file(dir / "last.png", std::filesystem::path(keep) / "tower-e2e.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(Times(output, "Starting matchmaking."), 1) << output;
    EXPECT_GE(Times(output, "Scene activated: Game"), 1) << "the level's match is played\n" << output;
    EXPECT_EQ(Times(output, "Scene activated: Shell"), 2) << output;
    EXPECT_EQ(Times(output, "Leaving the game summary."), 1) << output;
    EXPECT_EQ(Times(output, "[Quorvel.Common.TowerContext] ZoomTo"), 1) << "the tower replays the match\n"
                                                                        << output;
    EXPECT_EQ(Times(output, "Unhandled error"), 0) << output;
    EXPECT_EQ(Times(served, "POST /v1/games/request_match -> 200"), 1) << served;
}
