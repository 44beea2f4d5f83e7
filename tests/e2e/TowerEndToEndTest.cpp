// End to end: the real `quorvel` binary in a real window against the real
// `quorvel-localserver`, driven by the X server's own mouse (xdotool): the
// tower tab's level 3 is selected and played, the match (left unanswered,
// the server ending tower matches as won) leads to the game summary, and its
// CONTINUE uncovers the tower, which replays the win on its ladder and
// balance. With QUORVEL_TEST_PNG_DIR set the last frame is kept there.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::Occurrences;
using Quorvel::TestSupport::ReadFile;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::WindowedClient;

// Skipped without an X display or xdotool; on an X display of its own.
using TowerEndToEndTest = Quorvel::TestSupport::RealWindowTest;

TEST_F(TowerEndToEndTest, PlaysALevelOfTheTowerAndReplaysTheWinOnItsLadder) {
    const ScratchDir dir("e2e-tower");
    // The player without an onboarding game, so no tutorial cards come first.
    std::filesystem::copy(LocalServerProcess::DataDir(), dir / "server",
                          std::filesystem::copy_options::recursive);
    auto player = boost::json::parse(ReadFile(dir / "server" / "player.json"));
    player.as_object()["onboard_game"] = nullptr;
    std::ofstream(dir / "server" / "player.json") << boost::json::serialize(player);
    std::filesystem::create_directories(dir / "client");

    LocalServerOptions options;
    options.dataDir = (dir / "server").string();
    options.logFile = (dir / "served.txt").string();
    options.extraArgs = {"--round-timer", "1500,500",
                         "--matchmaking", "waiting_opponent:1,confirmed:1,playing",
                         "--tower",       "end=won"};
    LocalServerProcess server(options);
    std::vector<std::string> args{"--run-for", "70", "--open-tab", "TowerScreen"};
    if (const char* pngDir = std::getenv("QUORVEL_TEST_PNG_DIR"))
        args.insert(args.end(), {"--screenshot", std::string(pngDir) + "/e2e-tower-last.png"});
    WindowedClient client(dir / "client", server.Host(), args);
    ASSERT_GT(client.Pid(), 0) << "the client could not be started";
    std::string window;
    // Window pixels (the 1080 x 1920 canvas at half size): level 3 ($1.00)
    // stands 610 down; once selected it is centred with its PLAY 627 down;
    // the summary's CONTINUE is 770 down.
    enum class Step { Tower, Play, Match, Summary, Replay, Done } step = Step::Tower;
    auto stepAt = std::chrono::steady_clock::now();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(65);
    while (step != Step::Done && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.Read();
        if (window.empty()) {
            window = client.FindWindow(0, 0);
            continue;
        }
        const auto since = std::chrono::steady_clock::now() - stepAt;
        auto next = [&](Step s) {
            step = s;
            stepAt = std::chrono::steady_clock::now();
        };
        switch (step) {
            case Step::Tower:
                if (client.Logged("Scene activated: Shell") && since > std::chrono::seconds(4)) {
                    WindowedClient::Click(window, 270, 610);
                    next(Step::Play);
                }
                break;
            case Step::Play:
                if (since > std::chrono::seconds(2)) {
                    WindowedClient::Click(window, 270, 627);
                    next(Step::Match);
                }
                break;
            case Step::Match:
                if (Occurrences(client.Log(), "Scene activated: Shell") >= 2) next(Step::Summary);
                break;
            case Step::Summary:
                // Its button turns interactive once its requests are in.
                if (client.Logged("Leaving the game summary.")) {
                    next(Step::Replay);
                } else if (since > std::chrono::seconds(2)) {
                    WindowedClient::Click(window, 270, 770);
                    stepAt = std::chrono::steady_clock::now();
                }
                break;
            case Step::Replay:
                if (since > std::chrono::seconds(6)) next(Step::Done);
                break;
            case Step::Done:
                break;
        }
    }
    client.Stop();
    const std::string& output = client.Log();
    const std::string served = ReadFile(dir / "served.txt");
    EXPECT_EQ(step, Step::Done) << output;
    EXPECT_EQ(Occurrences(output, "Starting matchmaking."), 1) << output;
    EXPECT_GE(Occurrences(output, "Scene activated: Game"), 1) << "the level's match is played\n" << output;
    EXPECT_EQ(Occurrences(output, "Leaving the game summary."), 1) << output;
    EXPECT_EQ(Occurrences(output, "[Quorvel.Common.TowerContext] ZoomTo"), 1)
        << "the tower replays the match\n"
        << output;
    EXPECT_EQ(Occurrences(output, "Unhandled error"), 0) << output;
    EXPECT_EQ(Occurrences(served, "POST /v1/games/request_match -> 200"), 1) << served;
}
