// End to end, the challenge screens: the real `quorvel` binary in a real
// window (on an X display of the test's own) against the real
// `quorvel-localserver`, opened on the hub (--open-tab MatchupsScreen); the
// player's taps come as the X server's own mouse clicks (xdotool): a
// suggested opponent's cell opens the head-to-head screen, its NEW
// CHALLENGE button the new-challenge screen, whose START sends the challenge
// and enters its game. With QUORVEL_TEST_PNG_DIR set, the last frame is saved
// there.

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

using Quorvel::TestSupport::LocalServerOptions;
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

}  // namespace

TEST(MatchupsEndToEndTest, HubHeadToHeadAndNewChallengeInTheRealWindowWithMouseClicks) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    LocalServerOptions options;
    options.extraArgs = {"--game-option", "challenge-answer-ms=500"};
    LocalServerProcess server(options);
    const auto data =
        std::filesystem::temp_directory_path() / ("quorvel-e2e-matchups-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const char* pngDir = std::getenv("QUORVEL_TEST_PNG_DIR");
    const std::string shot = pngDir ? std::string(pngDir) + "/e2e-matchups-last.png" : "";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("QUORVEL_DATA_DIR", data.c_str(), 1);
        ::setenv("QUORVEL_SERVER_HOST_URL", server.Host().c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");  // the real window
        if (shot.empty()) {
            ::execl(QUORVEL_CLIENT_EXE, QUORVEL_CLIENT_EXE, "--stack", "LOCAL", "--run-for", "120", "--open-tab",
                    "MatchupsScreen", static_cast<char*>(nullptr));
        } else {
            ::execl(QUORVEL_CLIENT_EXE, QUORVEL_CLIENT_EXE, "--stack", "LOCAL", "--run-for", "120", "--open-tab",
                    "MatchupsScreen", "--screenshot", shot.c_str(), static_cast<char*>(nullptr));
        }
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
    auto logged = [&](const std::string& text) { return log.find(text) != std::string::npos; };
    std::string window;
    auto click = [&](int x, int y) {
        Shell("xdotool windowraise " + window + " mousemove --window " + window + " " + std::to_string(x) + " " +
              std::to_string(y) + " click 1");
    };
    // The steps: each waits for its screen, then clicks (window pixels: the
    // 1080 x 1920 canvas at half size).
    enum class Step { Hub, HeadToHead, NewChallenge, Game, Done } step = Step::Hub;
    auto stepAt = std::chrono::steady_clock::now();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (step != Step::Done && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        read();
        if (window.empty()) {
            window = Shell("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
            if (!window.empty()) Shell("xdotool windowmove " + window + " 0 0");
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
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    read();
    ::close(out[0]);
    std::filesystem::remove_all(data);
    ASSERT_EQ(step, Step::Done) << "hub, head-to-head, new challenge and its game:\n" << log;
    EXPECT_EQ(log.find("Requesting match at level"), log.rfind("Requesting match at level"))
        << "START sends the challenge once";
    EXPECT_FALSE(logged("Could not get data from server")) << log;
}
