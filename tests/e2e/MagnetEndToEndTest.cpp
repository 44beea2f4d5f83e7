// End to end, the magnet game: the real `quorvel` binary in a real window
// (under xvfb-run) against the real `quorvel-localserver`, started through
// the developer option (--template-match live --match-game MagnetGame), the
// player's taps coming as the X server's own mouse clicks (xdotool) on the
// charge buttons; the match is played to its end and the client goes back
// to the shell.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/LocalServerProcess.h"
#include "support/PrivateDisplay.h"

using Quorvel::TestSupport::LocalServerProcess;

namespace {

std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// The window's centre of the player's charge button `i` (0..6): the game's
// 1080 x 1920 canvas drawn at half size (the magnets' layout in MagnetGameArt).
std::pair<int, int> ChargeButton(int i) {
    return {(540 - 390 + 130 * i) / 2, (1920 - (960 - 590 - 93 - 85)) / 2};
}

}  // namespace

TEST(MagnetEndToEndTest, AMatchIsPlayedToItsEndInTheRealWindowWithMouseClicks) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    // A display of this test's own: the clicks go to this client's window only.
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    LocalServerProcess server;
    const auto data =
        std::filesystem::temp_directory_path() / ("quorvel-e2e-magnet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string title = "Quorvel";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("QUORVEL_DATA_DIR", data.c_str(), 1);
        ::setenv("QUORVEL_SERVER_HOST_URL", server.Host().c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");  // the real window
        ::execl(QUORVEL_CLIENT_EXE, QUORVEL_CLIENT_EXE, "--stack", "LOCAL", "--run-for", "240",
                "--template-match", "live", "--match-game", "MagnetGame", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);
    std::string log;
    auto read = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out[0], buf, sizeof buf)) > 0) log.append(buf, static_cast<std::size_t>(n));
    };
    auto logged = [&](const std::string& text, std::size_t from = 0) {
        return log.find(text, from) != std::string::npos;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    std::string window;
    int next = 6;
    bool ended = false;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        read();
        if (window.empty()) {
            window = Shell("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
            if (!window.empty()) Shell("xdotool windowmove " + window + " 740 0");
            continue;
        }
        const std::size_t loaded = log.find("MagnetGame was loaded");
        if (loaded == std::string::npos) continue;
        if (logged("Exiting MagnetGame") &&
            logged("Scene activated: Shell", log.find("Exiting MagnetGame"))) {
            ended = true;
            break;
        }
        // Each charge in turn, highest first: a spent one or a round not yet open takes no tap.
        const auto [x, y] = ChargeButton(next);
        Shell("xdotool windowraise " + window + " mousemove --window " + window + " " + std::to_string(x) +
              " " + std::to_string(y) + " click 1");
        next = next == 0 ? 6 : next - 1;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    read();
    ::close(out[0]);
    std::filesystem::remove_all(data);
    ASSERT_TRUE(ended) << "the match ends and the client is back in the shell:\n" << log;
    EXPECT_TRUE(logged("Scene activated: Game"));
    EXPECT_FALSE(logged("DidNotSubmit")) << "every round was answered by a click";
    EXPECT_FALSE(logged("NoPlayerSubmission"));
    EXPECT_FALSE(logged("Recovery Attempt")) << log;
    EXPECT_FALSE(logged("Exception in game")) << log;
}
