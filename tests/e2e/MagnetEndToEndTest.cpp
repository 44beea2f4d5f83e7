// End to end, the magnet game: the real `quorvel` binary in a real window
// (under xvfb-run) against the real `quorvel-localserver`, started through
// the developer option (--template-match live --match-game MagnetGame), the
// player's taps coming as the X server's own mouse clicks (xdotool) on the
// charge buttons; the match is played to its end and the client goes back
// to the shell.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::WindowedClient;

// Skipped without an X display or xdotool; on an X display of its own.
using MagnetEndToEndTest = Quorvel::TestSupport::RealWindowTest;

namespace {

// The window's centre of the player's charge button `i` (0..6): the game's
// 1080 x 1920 canvas drawn at half size (the magnets' layout in MagnetGameArt).
std::pair<int, int> ChargeButton(int i) {
    return {(540 - 390 + 130 * i) / 2, (1920 - (960 - 590 - 93 - 85)) / 2};
}

}  // namespace

TEST_F(MagnetEndToEndTest, AMatchIsPlayedToItsEndInTheRealWindowWithMouseClicks) {
    LocalServerProcess server;
    const ScratchDir data("e2e-magnet");
    WindowedClient client(data.Path(), server.Host(),
                          {"--run-for", "240", "--template-match", "live", "--match-game", "MagnetGame"});
    ASSERT_GT(client.Pid(), 0) << "the client could not be started";
    auto logged = [&](const std::string& text, std::size_t from = 0) { return client.Logged(text, from); };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    std::string window;
    int next = 6;
    bool ended = false;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        client.Read();
        if (window.empty()) {
            window = client.FindWindow(740, 0);
            continue;
        }
        const std::size_t loaded = client.Log().find("MagnetGame was loaded");
        if (loaded == std::string::npos) continue;
        if (logged("Exiting MagnetGame") &&
            logged("Scene activated: Shell", client.Log().find("Exiting MagnetGame"))) {
            ended = true;
            break;
        }
        // Each charge in turn, highest first: a spent one or a round not yet open takes no tap.
        const auto [x, y] = ChargeButton(next);
        WindowedClient::Click(window, x, y);
        next = next == 0 ? 6 : next - 1;
    }
    client.Stop();
    const std::string& log = client.Log();
    ASSERT_TRUE(ended) << "the match ends and the client is back in the shell:\n" << log;
    EXPECT_TRUE(logged("Scene activated: Game"));
    EXPECT_FALSE(logged("DidNotSubmit")) << "every round was answered by a click";
    EXPECT_FALSE(logged("NoPlayerSubmission"));
    EXPECT_FALSE(logged("Recovery Attempt")) << log;
    EXPECT_FALSE(logged("Exception in game")) << log;
    // The developer's match is loaded once, not also by the home screen's
    // check for a match left pending.
    EXPECT_FALSE(logged("Attempting to load 2 scenes at once")) << log;
}
