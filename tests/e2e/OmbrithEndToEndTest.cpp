// End to end: the real `quorvel` binary in a real window (under Xvfb)
// plays a mining match against the real `quorvel-localserver`'s bot,
// started through the developer road (--template-match live --match-game
// OmbritGame). The player's clicks come from the X server (xdotool), on the
// lanes' rings of both rows, until the match is over and the client is
// back in the shell.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandOutput;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::Occurrences;
using Quorvel::TestSupport::ScratchDir;

// Skipped without an X display or xdotool; on an X display of its own.
using OmbrithEndToEndTest = Quorvel::TestSupport::RealWindowTest;

namespace {

bool Runs(const std::string& cmd) {
    return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST_F(OmbrithEndToEndTest, AMiningMatchIsPlayedInTheRealWindowWithClicks) {
    LocalServerProcess server;
    const ScratchDir data("e2e-ombrith");
    // SDL's dummy video driver (set for the tests) would give no window. The
    // shell says its pid first, so the client can be stopped once it is back.
    const std::string cmd =
        "echo pid $$; exec " +
        ClientCommand(data.Path(), server.Host(), "--run-for 150 --template-match live --match-game OmbritGame 2>&1",
                      true);
    std::atomic<bool> running{true};
    // Window points of the lanes' rings: the attack row over the piles and
    // the defence row below them, on the 540 x 960 window.
    std::thread clicker([&] {
        const int xs[] = {215, 325, 105, 435};
        int k = 0;
        std::string window;
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            if (window.empty()) {
                window = CommandOutput("xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | head -1");
                continue;
            }
            const int x = xs[(k / 2) % 4];
            const int y = k % 2 == 0 ? 450 : 565;
            ++k;
            Runs("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1");
        }
    });
    std::string output;
    pid_t client = -1;
    bool stopped = false;
    int status = -1;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> line{};
        while (std::fgets(line.data(), line.size(), p)) {
            const std::string text(line.data());
            if (client < 0 && text.rfind("pid ", 0) == 0) {
                client = static_cast<pid_t>(std::stol(text.substr(4)));
                continue;
            }
            output += text;
            // Back in the shell after the match: enough seen.
            if (!stopped && client > 0 && output.find("Exiting OmbritGame") != std::string::npos &&
                Occurrences(output, "Scene activated: Shell") >= 2) {
                stopped = true;
                ::kill(client, SIGTERM);
            }
        }
        const int rc = ::pclose(p);
        status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    running = false;
    clicker.join();
    if (!stopped) EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("OmbritGame was loaded"), std::string::npos) << output;
    EXPECT_NE(output.find("Exiting OmbritGame"), std::string::npos) << "the match ends\n" << output;
    EXPECT_GE(Occurrences(output, "Scene activated: Shell"), 2) << "and the player is back in the shell\n"
                                                                 << output;
    EXPECT_EQ(output.find("Exception in game"), std::string::npos) << output;
    EXPECT_EQ(output.find("DidNotSubmit"), std::string::npos) << "every round was answered by a click\n"
                                                              << output;
}
