// End to end: a join through the events screen in the real `quorvel`
// binary's window (under Xvfb), against the real local server, driven by
// mouse clicks and key strokes sent to the window (xdotool): the events
// screen (`--open-tab EventsScreen`), its access-code card, the code typed
// into the entry screen, the tournament screen it opens, and its action
// button, which joins the event.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/LocalServerProcess.h"
#include "support/PrivateDisplay.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), f)) text.append(buf.data(), n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

TEST(TournamentJoinEndToEndTest, AnAccessCodeTypedOnTheEventsScreenOpensItsTournamentAndTheButtonJoins) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    auto data = std::filesystem::temp_directory_path() / ("quorvel-e2e-tournament-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    LocalServerOptions options;
    options.logFile = (data / "server.txt").string();
    LocalServerProcess server(options);
    const char* pngDir = std::getenv("QUORVEL_TEST_PNG_DIR");
    const std::string shot = pngDir ? std::string(pngDir) + "/e2e-tournament-joined.png" : (data / "last.png").string();
    const std::string client = "env -u SDL_VIDEODRIVER QUORVEL_DATA_DIR='" + data.string() +
                               "' QUORVEL_SERVER_HOST_URL='" + server.Host() + "' '" + QUORVEL_CLIENT_EXE +
                               "' --stack LOCAL --run-for 45 --open-tab EventsScreen --screenshot '" + shot + "'";
    const std::string out = (data / "out.txt").string();
    // Window pixels of the 540 x 960 window: the card's "ENTER ACCESS CODE" at (150, 218); the code
    // field at (270, 485) and "Continue" at (270, 652); the tournament's action button at (270, 378).
    const std::string script =
        "(" + client + ") > '" + out +
        "' 2>&1 & pid=$!; "
        "for i in $(seq 1 60); do grep -q 'Scene activated: Shell' '" + out + "' && break; sleep 0.5; done; sleep 5; "
        "w=$(xdotool search --name '^Quorvel$' 2>/dev/null | head -1); "
        "xdotool mousemove --window $w 150 218 click 1 >/dev/null 2>&1; sleep 3; "
        "xdotool mousemove --window $w 270 485 click 1 >/dev/null 2>&1; sleep 1; "
        "xdotool type --window $w 'CLUB-2026' >/dev/null 2>&1; sleep 1; "
        "xdotool mousemove --window $w 270 652 click 1 >/dev/null 2>&1; sleep 5; "
        "xdotool mousemove --window $w 270 378 click 1 >/dev/null 2>&1; sleep 5; "
        "kill $pid; wait $pid";
    const int status = std::system(script.c_str());
    (void)status;
    const std::string output = ReadAll(out);
    const std::string served = ReadAll(data / "server.txt");
    EXPECT_NE(output.find("Scene activated: Shell"), std::string::npos) << output;
    EXPECT_NE(served.find("GET /v1/special_events/invite_only/CLUB-2026 -> 200"), std::string::npos)
        << "the code looked up\n" << served;
    EXPECT_NE(output.find("Presenting Quorvel.Common.Components.TournamentScreen"), std::string::npos) << output;
    EXPECT_NE(served.find("special event cup-invite: joined"), std::string::npos) << "the button joined\n" << served;
    std::filesystem::remove_all(data);
}
