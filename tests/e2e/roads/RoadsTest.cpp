// The roads of a player through the shipped client, each walked from outside
// by a scripted player (ScriptedPlayer.h) against the local server.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;

namespace {

LocalServerOptions Server(std::vector<std::string> args) {
    LocalServerOptions o;
    o.extraArgs = std::move(args);
    return o;
}


// The local server's seed with every mini-game unlocked for the player, the
// template game among them: live matches then go through the five in turn.
std::string EveryGameUnlocked(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder.parent_path());
    fs::copy(LocalServerProcess::DataDir(), folder, fs::copy_options::recursive);
    std::ifstream in(folder / "player.json");
    std::stringstream text;
    text << in.rdbuf();
    auto player = boost::json::parse(text.str()).as_object();
    auto& games = player["available_games"].as_object();
    games["TemplateGame"] = boost::json::object{{"isUnlocked", true}, {"progress", 1.0}, {"needRank", 1},
                                                {"wins", 0}, {"winRatio", 0.0}, {"longestWinStreak", 0}};
    for (auto& [name, game] : games) game.as_object()["isUnlocked"] = true;
    // No onboarding game: the shell's play would ask for it every time.
    player["onboard_game"] = nullptr;
    std::ofstream(folder / "player.json", std::ios::trunc) << boost::json::serialize(player);
    return folder.string();
}

// One match of each mini-game, each played to its end by taps: the shell's
// play, matchmaking finds the bot, the game, its summary, back in the shell.
TEST(RoadsTest, AMatchOfEachMiniGamePlayedByTapsFromPlayToTheSummaryAndBack) {
    LocalServerOptions o = Server({"--matchmaking", "waiting_opponent:1,confirmed:1,playing", "--game-option",
                                   "rounds=3", "--game-option", "asteroid-rounds=3", "--game-option",
                                   "gallery-rounds=3", "--game-option", "magnet-winning-score=6"});
    o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / "every-game-seed");
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "one-match-of-each-game";
    ScriptedPlayer player(server, options);
    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.Shot("shell");
    std::set<std::string> played;
    for (int match = 1; match <= 5; ++match) {
        const std::string n = "match " + std::to_string(match) + ": ";
        player.Step(n + "tap play");
        player.TapObject("PlayButton");
        player.Step(n + "matchmaking");
        player.WaitForScreen("MatchmakingScreen");
        player.Shot(n + "matchmaking");
        player.Step(n + "the game");
        player.WaitForScene("Game", 60s);
        const auto result = player.PlayMatch();
        EXPECT_GE(result.acceptedTaps, 1) << n << result.game;
        played.insert(result.game);
        player.Step(n + result.game + " summary");
        player.WaitForText("CONTINUE", 30s);
        EXPECT_FALSE(player.TextOnTop("didn't receive a move")) << n << result.game << " was lost by a forfeit";
        player.TapText("CONTINUE");
        player.Step(n + "back in the shell");
        player.WaitUntil("the summary to close", [&] { return player.Screen() != "GameSummaryScreen"; });
        player.WaitForScene("Shell");
    }
    EXPECT_EQ(played, (std::set<std::string>{"AsteroidGame", "MagnetGame", "OmbritGame", "ShootingGalleryGame",
                                              "TemplateGame"}));
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// The LOCAL stack's settings with the real sign-in service, pointed at the
// identity double of `server`, in an assets folder of the road's own.
std::filesystem::path AssetsWithTheIdentityDouble(const LocalServerProcess& server, const std::string& road) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(ROADS_OUTPUT_DIR) / (road + "-assets");
    fs::remove_all(assets);
    fs::create_directories(assets.parent_path());
    const char* built = std::getenv("QUORVEL_ASSETS");
    fs::copy(fs::canonical(built ? built : "assets"), assets, fs::copy_options::recursive);
    const fs::path file = assets / "AppConfig" / "local" / "ConfigData-local.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto config = boost::json::parse(text.str()).as_object();
    config["FakeServer"] = false;
    config["IdentityProviderUrl"] = server.Host() + "/idp/{region}/";
    std::ofstream(file, std::ios::trunc) << boost::json::serialize(config);
    return assets;
}

// A returning player logs in with the phone number and the SMS code and
// reaches the shell.
TEST(RoadsTest, AReturningPlayerLogsInWithThePhoneAndTheSmsCodeAndReachesTheShell) {
    LocalServerProcess server(Server({"--sms-code", "246810"}));
    PlayerOptions options;
    options.road = "returning-player";
    options.assets = AssetsWithTheIdentityDouble(server, options.road);
    ScriptedPlayer player(server, options);
    player.Step("the landing page");
    player.WaitForScene("LandingPage", 60s);
    player.Step("log in");
    player.TapText("LOG IN");
    player.Step("the sign-in options");
    player.TapText("USE PHONE NUMBER");
    player.Step("the phone number");
    player.TapText("+1 (");
    player.Type("5555550100");
    player.WaitForText("(555) 555-0100");
    player.TapText("NEXT");
    player.Step("the SMS code");
    player.WaitForText("Check your texts!");
    player.Type("246810");
    player.WaitForText("246810");
    player.TapText("AGREE & CONTINUE");
    player.Step("the shell");
    player.WaitForScene("Shell", 60s);
    player.Shot("the shell");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// A step that fails says which step, what it waited for, what was on screen,
// the last screenshots and the end of the client's log.
TEST(RoadsTest, AFailingStepNamesTheStepWhatItWaitedForAndWhatWasOnScreen) {
    LocalServerProcess server;
    PlayerOptions options;
    options.road = "failing-step";
    ScriptedPlayer player(server, options);
    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.Shot("shell");
    player.WaitForText("PLAY", 30s);
    player.Step("find a button that is not there");
    try {
        player.TapText("NO SUCH BUTTON", 1s);
        ADD_FAILURE() << "the wait did not fail";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("step \"find a button that is not there\""), std::string::npos) << message;
        EXPECT_NE(message.find("the text \"NO SUCH BUTTON\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"scene\":\"Shell\""), std::string::npos) << message;
        EXPECT_NE(message.find("[PLAY]"), std::string::npos) << "the texts on screen: " << message;
        EXPECT_NE(message.find("01-shell.png"), std::string::npos) << "the last screenshots: " << message;
        // The quoted end of the log is the log as it was (it only grows since).
        const auto quoted = message.find("):\n", message.find("end of the client's log"));
        ASSERT_NE(quoted, std::string::npos) << message;
        const std::string tail = message.substr(quoted + 3);
        EXPECT_GT(std::count(tail.begin(), tail.end(), '\n'), 5) << message;
        EXPECT_NE(player.Log().find(tail), std::string::npos) << "the log's end: " << message;
    }
}

}  // namespace
