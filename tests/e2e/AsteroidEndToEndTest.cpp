// End to end: the real `quorvel` binary in a real window (under xvfb-run in
// CI) against the real `quorvel-localserver`, started on the developer road
// into an asteroid match (--template-match live --match-game AsteroidGame),
// with each round's boost tapped by the X server's own mouse (xdotool). The
// match is played to its end and the client goes back to the shell; the
// server's record of the match shows every round answered.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/LocalServerProcess.h"
#include "support/PrivateDisplay.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

namespace {

// Where the boost-0 button (always active: it recharges) sits in the
// client's 540 x 960 window, from its top-left corner.
constexpr int BOOST_ZERO_X = 165, BOOST_ZERO_Y = 885;

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AsteroidEndToEndTest, AMatchStartedOnTheDeveloperRoadIsPlayedInARealWindowToTheShell) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the CI runs the tests under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    // A display of this test's own: the clicks go to this client's window only.
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.Display()) << "Xvfb could not be started";
    LocalServerOptions o;
    o.extraArgs = {"--game-option", "asteroid-rounds=2"};
    LocalServerProcess server(o);
    auto data = std::filesystem::temp_directory_path() / ("quorvel-e2e-asteroid-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    const std::string cmd = "env -u SDL_VIDEODRIVER QUORVEL_DATA_DIR='" + data.string() + "' QUORVEL_SERVER_HOST_URL='" +
                            server.Host() + "' '" + QUORVEL_CLIENT_EXE +
                            "' --stack LOCAL --run-for 60 --template-match live --match-game AsteroidGame 2>&1";
    FILE* client = ::popen(cmd.c_str(), "r");
    ASSERT_NE(client, nullptr);
    std::string output;
    std::vector<std::thread> tappers;
    std::atomic<bool> backInShell{false};
    std::array<char, 4096> line{};
    int shells = 0;
    while (std::fgets(line.data(), line.size(), client)) {
        const std::string text(line.data());
        output += text;
        if (text.find("Entering: StateAwaitInteractionStandardGame") != std::string::npos) {
            // Once the round's input opens (after the timer's entrance), tap
            // boost 0 a few times: a tap after the answer finds the buttons off.
            tappers.emplace_back([&backInShell] {
                for (int i = 0; i < 6 && !backInShell; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                    std::system(("xdotool search --name '^Quorvel$' mousemove --window %1 " + std::to_string(BOOST_ZERO_X) +
                                 " " + std::to_string(BOOST_ZERO_Y) + " click 1 >/dev/null 2>&1")
                                    .c_str());
                }
            });
        }
        if (text.find("Scene activated: Shell") != std::string::npos && ++shells == 2) backInShell = true;
    }
    const int rc = ::pclose(client);
    for (auto& t : tappers) t.join();
    std::filesystem::remove_all(data);
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << output;
    EXPECT_EQ(Count(output, "Entering: StateAwaitInteractionStandardGame"), 2) << output;
    EXPECT_TRUE(backInShell) << "the match ends and the client goes back to the shell\n" << output;
    EXPECT_EQ(Count(output, "Exception in game"), 0) << output;

    // The server's record: both rounds answered by the player with boost 0.
    const std::string record = Output("curl -s -H 'Authorization: Bearer " + LocalServerProcess::SeedToken() + "' " +
                                      server.Host() + LocalServerProcess::ApiVersion() + "/games/match-1");
    boost::system::error_code ec;
    auto parsed = boost::json::parse(record, ec);
    ASSERT_FALSE(ec) << record;
    const auto* status = parsed.as_object().at("data").as_object().at("data").as_object().at("GameStatus").as_object().if_contains("WinStatus");
    ASSERT_NE(status, nullptr) << record;
    EXPECT_NE(status->as_string(), "PlayerDidNotSubmit") << record;
    const auto& player = parsed.at("data").at("data").at("Player").as_object();
    EXPECT_EQ(player.at("PreviousRoundData").at("Interaction").at("Button").as_int64(), 0) << record;
}
