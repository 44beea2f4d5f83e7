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

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::Occurrences;
using Quorvel::TestSupport::ReadFile;
using Quorvel::TestSupport::ScratchDir;

// Skipped without an X display or xdotool; on an X display of its own.
using ShootingGalleryEndToEndTest = Quorvel::TestSupport::RealWindowTest;

TEST_F(ShootingGalleryEndToEndTest, AMatchStartedByTheDeveloperOptionIsPlayedInTheWindowToTheShell) {
    LocalServerProcess server;
    const ScratchDir data("e2e-gallery");
    // The fire button stands at (0, -860) of the 1080 x 1920 match canvas: (270, 910) of the 540 x 960
    // window.
    // The window needs the X display, whatever video driver the tests run with.
    const std::string client = ClientCommand(
        data.Path(), server.Host(), "--run-for 150 --template-match live --match-game ShootingGalleryGame", true);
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
    const std::string output = ReadFile(data / "out.txt");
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
