// End to end: a shooting-gallery match in the real `quorvel` binary's window
// (under Xvfb), started with the developer option `--template-match live
// --match-game ShootingGalleryGame` against the real local server, played
// by mouse clicks on the fire button sent to the window (xdotool) until the
// match is over and the client is back in the shell.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/LocalServerProcess.h"
#include "support/PrivateDisplay.h"

using Quorvel::TestSupport::LocalServerProcess;

namespace {

int Occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(ShootingGalleryEndToEndTest, AMatchStartedByTheDeveloperOptionIsPlayedInTheWindowToTheShell) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    // A display of this test's own: the clicks go to this client's window only.
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    LocalServerProcess server;
    auto data =
        std::filesystem::temp_directory_path() / ("quorvel-e2e-gallery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    // The fire button stands at (0, -860) of the 1080 x 1920 match canvas: (270, 910) of the 540 x 960
    // window.
    // The window needs the X display, whatever video driver the tests run with.
    const std::string client =
        "env -u SDL_VIDEODRIVER QUORVEL_DATA_DIR='" + data.string() + "' QUORVEL_SERVER_HOST_URL='" + server.Host() + "' '" +
        QUORVEL_CLIENT_EXE +
        "' --stack LOCAL --run-for 150 --template-match live --match-game ShootingGalleryGame";
    const std::string script =
        "(" + client + ") > '" + (data / "out.txt").string() +
        "' 2>&1 & pid=$!; "
        "while kill -0 $pid 2>/dev/null; do "
        "  w=$(xdotool search --name '^Quorvel$' 2>/dev/null | head -1); "
        "  [ -n \"$w\" ] && xdotool mousemove --window $w 270 910 click 1 >/dev/null 2>&1; "
        // Stopped once the shell is back after the match.
        "  [ $(grep -c 'Scene activated: Shell' '" +
        (data / "out.txt").string() +
        "') -ge 2 ] && sleep 1 && kill $pid; sleep 0.6; "
        "done; wait $pid";
    const int status = std::system(script.c_str());
    (void)status;
    std::string output;
    if (FILE* f = std::fopen((data / "out.txt").c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), f)) output.append(buf.data(), n);
        std::fclose(f);
    }
    std::filesystem::remove_all(data);
    EXPECT_NE(output.find("Scene activated: Game"), std::string::npos) << output;
    EXPECT_GE(Occurrences(output, "Entering: StateEndStandardGame"), 1) << output;
    const auto end = output.rfind("Entering: StateEndStandardGame");
    EXPECT_NE(output.find("Scene activated: Shell", end == std::string::npos ? 0 : end), std::string::npos)
        << "back in the shell after the match\n"
        << output;
    EXPECT_EQ(output.find("DidNotSubmit"), std::string::npos) << "every round was answered by a click";
    EXPECT_EQ(output.find("Exception in game"), std::string::npos) << output;
    EXPECT_EQ(output.find("RecoverGame"), std::string::npos) << output;
}
