// The roads of a player through the shipped client, each walked from outside
// by a scripted player (ScriptedPlayer.h) against the local server.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;

namespace {

using namespace Quorvel::Roads;
namespace json = boost::json;

// The last match the server finished for the player: its recent-games line
// and its game record.
struct FinishedMatch {
    std::string result;  // "win", "loss" or "tie"
    std::int64_t level = 0, levelValue = 0;
};

FinishedMatch LastFinishedMatch(const LocalServerProcess& server) {
    const auto games = ServerData(server, "GET", "/users/stats").at("recentGames").as_array();
    if (games.empty()) throw std::runtime_error("the server lists no finished match");
    const auto& last = games.back().as_object();
    FinishedMatch m;
    m.result = std::string(last.at("result").as_string());
    m.level = last.at("level").to_number<std::int64_t>();
    const auto record = ServerData(server, "GET", "/games/" + std::string(last.at("gameId").as_string()));
    m.levelValue = record.at("levelValue").to_number<std::int64_t>();
    return m;
}

// The text of the object `object` drawn inside the summary's side `side`
// ("Player" or "Opponent").
std::string SideText(ScriptedPlayer& player, const std::string& side, const std::string& object) {
    const auto all = player.Ask("findall " + side).at("all").as_array();
    for (const auto& b : all) {
        const float x = static_cast<float>(b.at("x").to_number<double>()),
                    y = static_cast<float>(b.at("y").to_number<double>());
        const float w = static_cast<float>(b.at("w").to_number<double>()),
                    h = static_cast<float>(b.at("h").to_number<double>());
        if (w < 100) continue;  // the summary's side panels, not a small object of that name
        for (const auto& t : player.Texts())
            if (t.onTop && t.object == object && t.box.CentreX() >= x && t.box.CentreX() <= x + w &&
                t.box.CentreY() >= y && t.box.CentreY() <= y + h)
                return t.text;
    }
    return "";
}

// The summary shows the server's result, the amount won or lost (twice the
// stake), the level and the player's rank.
void ExpectSummaryAsTheServerSays(ScriptedPlayer& player, const LocalServerProcess& server,
                                  const std::string& n) {
    const FinishedMatch m = LastFinishedMatch(server);
    const std::string header = m.result == "win" ? "YOU WON!" : m.result == "loss" ? "THEY WON" : "TIE GAME";
    player.WaitForText(header, 10s);
    const std::string rank = std::to_string(ServerUser(server).at("rank").to_number<std::int64_t>());
    EXPECT_EQ(SideText(player, "Player", "Label"), rank) << n << "the player's rank on the summary";
    EXPECT_GT(m.level, 0) << n << "the match was played without a stake";
    if (m.level > 0) {
        EXPECT_TRUE(player.TextOnTop("Level " + std::to_string(m.level))) << n << "the summary's level";
        if (m.result != "tie") {
            // The amount after the token's sprite.
            const std::string amount = SideText(player, m.result == "win" ? "Player" : "Opponent", "Text");
            const std::string wanted = Usd(2 * m.levelValue);
            EXPECT_TRUE(amount.size() >= wanted.size() && amount.ends_with(wanted))
                << n << "the amount of a " << m.result << ": " << amount << ", not " << wanted;
        } else
            EXPECT_TRUE(player.TextOnTop(Usd(m.levelValue) + " REFUNDED")) << n << "a tie's refund";
    }
}

// The top bar's balance, read as it changes, until it shows `cents`; the
// values it showed on the way.
std::vector<std::string> BalanceCountedTo(ScriptedPlayer& player, std::int64_t cents) {
    std::vector<std::string> seen;
    player.WaitUntil("the top bar's balance to count to " + Usd(cents), [&] {
        for (const auto& t : player.Texts())
            if (t.onTop && t.object == "Balance") {
                if (seen.empty() || seen.back() != t.text) seen.push_back(t.text);
                return t.text == Usd(cents);
            }
        return false;
    });
    return seen;
}

// One match of each mini-game, each played to its end by taps: the shell's
// play, matchmaking finds the bot, the game, its summary with the server's
// result, amount and rank, back in the shell with the balance counted to
// the server's. The first match also presses the back key in the game (its
// options, closed again by the key) and on the summary (which stays).
TEST(RoadsTest, AMatchOfEachMiniGamePlayedByTapsFromPlayToTheSummaryAndBack) {
    LocalServerOptions o = Server({"--matchmaking", "waiting_opponent:1,confirmed:1,playing", "--game-option",
                                   "rounds=2", "--game-option", "asteroid-rounds=2", "--game-option",
                                   "gallery-rounds=2", "--game-option", "magnet-winning-score=4"});
    // Past training (rank 5) with power play on, so that each match is played at a stake.
    o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / "every-game-seed", 350);
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "one-match-of-each-game";
    ScriptedPlayer player(server, options);
    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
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
        if (match == 1) {
            player.Step(n + "the back key in the game");
            player.WaitUntil(
                "a round to open",
                [&] {
                    for (const auto& t : player.Texts())
                        if (t.object == "Instructions" && t.onTop && !t.text.empty()) return true;
                    return false;
                },
                60s);
            player.Back();
            player.WaitForText("Game Options", 5s);
            // Pressed again once the options have come in: the dialog takes
            // the back key from the end of its entrance, when its sound
            // switch takes a tap too.
            player.WaitForObject("SoundToggle", 10s);
            player.Back();
            player.WaitForTextGone("Game Options", 5s);
        }
        player.Step(n + "the game");
        const auto result = player.PlayMatch();
        EXPECT_GE(result.acceptedTaps, 1) << n << result.game;
        played.insert(result.game);
        player.Step(n + result.game + " summary");
        player.WaitForText("CONTINUE", 30s);
        EXPECT_FALSE(player.TextOnTop("didn't receive a move"))
            << n << result.game << " was lost by a forfeit";
        ExpectSummaryAsTheServerSays(player, server, n + result.game + ": ");
        if (match == 1) {
            player.Step(n + "the back key on the summary");
            BackStays(player);
        }
        const std::int64_t account = ServerUser(server).at("account").to_number<std::int64_t>();
        player.Step(n + result.game + " summary");
        player.TapText("CONTINUE");
        player.Step(n + "back in the shell");
        player.WaitUntil("the summary to close", [&] { return player.Screen() != "GameSummaryScreen"; });
        player.WaitForScene("Shell");
        const auto seen = BalanceCountedTo(player, account);
        player.Shot(n + "the balance after the match");
        std::string shown;
        for (const auto& s : seen) shown += " " + s;
        std::printf("%s%s: the balance showed%s\n", n.c_str(), result.game.c_str(), shown.c_str());
    }
    EXPECT_EQ(played, (std::set<std::string>{"AsteroidGame", "MagnetGame", "OmbritGame",
                                             "ShootingGalleryGame", "TemplateGame"}));
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// A returning player logs in with the phone number and the SMS code and
// reaches the home screen, whose bars show the server's account; the back
// key is pressed on each screen of the way (the landing page and the home
// screen keep it, the sign-in screens go back a step, the bottom bar's
// screens keep it, settings and the wallet close).
TEST(RoadsTest, AReturningPlayerLogsInAndTheBarsShowTheServersAccount) {
    LocalServerProcess server(Server({"--sms-code", "246810", "--stack", "LOCAL"}));
    // An account of its own, so the bars cannot show the seed by chance.
    ServerData(server, "POST", "/users/set_balance", R"({"amount": 123456})");
    ServerData(server, "POST", "/users/set_xp", R"({"xp": 420})");
    PlayerOptions options;
    options.road = "returning-player";
    options.assets = AssetsWithTheIdentityDouble(server, options.road);
    ScriptedPlayer player(server, options);
    LogInWithThePhone(player, "246810", true);
    player.Step("the home screen's bars");
    ExpectBarsAsTheServerSays(player, server);
    player.Step("the back key at home");
    BackStays(player);
    const std::pair<const char*, const char*> tabs[] = {{"Tower", "TowerScreen"},
                                                        {"Goals", "ArcadeScreen"},
                                                        {"Match-ups", "MatchupsScreen"},
                                                        {"Events", "EventsScreen"},
                                                        {"Home", "HomeScreen"}};
    for (const auto& [caption, screen] : tabs) {
        player.Step(std::string("the back key on the ") + caption + " tab");
        OpenTab(player, caption, screen);
        // The hub's back key goes home, as its back arrow does; every other tab stays.
        if (std::string(screen) == "MatchupsScreen")
            BackLeadsTo(player, "HomeScreen");
        else
            BackStays(player);
    }
    for (const char* opened : {"SettingsButton", "WalletButton"}) {
        player.Step(std::string("the back key on the top bar's ") + opened + " screen");
        player.TapObject(opened);
        player.WaitUntil("a screen over home", [&] { return player.Screen() != "HomeScreen"; });
        player.Shot(opened);
        BackLeadsTo(player, "HomeScreen");
    }
    ExpectBarsAsTheServerSays(player, server);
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
