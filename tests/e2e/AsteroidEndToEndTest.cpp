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

#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ClickClientWindow;
using Quorvel::TestSupport::ClientCommand;
using Quorvel::TestSupport::CommandOutput;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::Occurrences;
using Quorvel::TestSupport::ScratchDir;

// Skipped without an X display or xdotool; on an X display of its own.
using AsteroidEndToEndTest = Quorvel::TestSupport::RealWindowTest;

namespace {

// Where the boost-0 button (always active: it recharges) sits in the
// client's 540 x 960 window, from its top-left corner.
constexpr int BOOST_ZERO_X = 165, BOOST_ZERO_Y = 885;

}  // namespace

TEST_F(AsteroidEndToEndTest, AMatchStartedOnTheDeveloperRoadIsPlayedInARealWindowToTheShell) {
    LocalServerOptions o;
    o.extraArgs = {"--game-option", "asteroid-rounds=2"};
    LocalServerProcess server(o);
    const ScratchDir data("e2e-asteroid");
    const std::string cmd = ClientCommand(data.Path(), server.Host(),
                                               "--run-for 60 --template-match live --match-game AsteroidGame 2>&1",
                                               true);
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
                    ClickClientWindow(BOOST_ZERO_X, BOOST_ZERO_Y);
                }
            });
        }
        if (text.find("Scene activated: Shell") != std::string::npos && ++shells == 2) backInShell = true;
    }
    const int rc = ::pclose(client);
    for (auto& t : tappers) t.join();
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << output;
    EXPECT_EQ(Occurrences(output, "Entering: StateAwaitInteractionStandardGame"), 2) << output;
    EXPECT_TRUE(backInShell) << "the match ends and the client goes back to the shell\n" << output;
    EXPECT_EQ(Occurrences(output, "Exception in game"), 0) << output;

    // The server's record: both rounds answered by the player with boost 0.
    const std::string record = CommandOutput("curl -s -H 'Authorization: Bearer " + LocalServerProcess::SeedToken() + "' " +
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
