// End to end, the challenge screens: the real `quorvel` binary in a real
// window (on an X display of the test's own) against the real
// `quorvel-localserver`, opened on the hub (--open-tab MatchupsScreen); the
// player's taps come as the X server's own mouse clicks (xdotool): a
// suggested opponent's cell opens the head-to-head screen, its NEW
// CHALLENGE button the new-challenge screen, whose START sends the challenge
// and enters its game. With QUORVEL_TEST_PNG_DIR set, the last frame is saved
// there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::WindowedClient;

// Skipped without an X display or xdotool; on an X display of its own.
using MatchupsEndToEndTest = Quorvel::TestSupport::RealWindowTest;

TEST_F(MatchupsEndToEndTest, HubHeadToHeadAndNewChallengeInTheRealWindowWithMouseClicks) {
    LocalServerOptions options;
    options.extraArgs = {"--game-option", "challenge-answer-ms=500"};
    LocalServerProcess server(options);
    const ScratchDir data("e2e-matchups");
    std::vector<std::string> args{"--run-for", "120", "--open-tab", "MatchupsScreen"};
    if (const char* pngDir = std::getenv("QUORVEL_TEST_PNG_DIR"))
        args.insert(args.end(), {"--screenshot", std::string(pngDir) + "/e2e-matchups-last.png"});
    WindowedClient client(data.Path(), server.Host(), args);
    ASSERT_GT(client.Pid(), 0) << "the client could not be started";
    auto logged = [&](const std::string& text) { return client.Logged(text); };
    std::string window;
    auto click = [&](int x, int y) { WindowedClient::Click(window, x, y); };
    // The steps: each waits for its screen, then clicks (window pixels: the
    // 1080 x 1920 canvas at half size).
    enum class Step { Hub, HeadToHead, NewChallenge, Game, Done } step = Step::Hub;
    auto stepAt = std::chrono::steady_clock::now();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(100);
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
            case Step::Hub:
                // The second suggestion (Quill), above its button.
                if (logged("Idle refresh") && since > std::chrono::seconds(2)) {
                    click(249, 525);
                    if (logged("Presenting Quorvel.Common.Views.PvPScreen")) next(Step::HeadToHead);
                }
                break;
            case Step::HeadToHead:
                if (since > std::chrono::seconds(2)) {
                    click(270, 285);  // NEW CHALLENGE
                    if (logged("Presenting Quorvel.Common.Views.MatchupSetupScreen")) next(Step::NewChallenge);
                }
                break;
            case Step::NewChallenge:
                if (since > std::chrono::seconds(2)) {
                    click(270, 860);  // START GAME
                    if (logged("Requesting match at level")) next(Step::Game);
                }
                break;
            case Step::Game:
                if (logged("Scene activated: Game") && since > std::chrono::seconds(3)) next(Step::Done);
                break;
            case Step::Done:
                break;
        }
    }
    client.Stop();
    const std::string& log = client.Log();
    ASSERT_EQ(step, Step::Done) << "hub, head-to-head, new challenge and its game:\n" << log;
    EXPECT_EQ(log.find("Requesting match at level"), log.rfind("Requesting match at level"))
        << "START sends the challenge once";
    EXPECT_FALSE(logged("Could not get data from server")) << log;
}
