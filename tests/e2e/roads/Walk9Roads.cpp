// Roads against a hostile server, walked by a scripted player (ScriptedPlayer.h)
// through the shipped client: a challenge whose reply is lost after the server
// took it, and stakes as large as a reply can hold on every screen that names
// what they win.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <string>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::Roads;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;
namespace json = boost::json;

namespace {

// The player's challenges against `opponent` as the server has them, each
// as "STATUS@STAKE".
std::vector<std::string> Challenges(const LocalServerProcess& server, const std::string& opponent) {
    std::vector<std::string> found;
    const json::object user = ServerUser(server);
    for (const auto& s : user.at("sessions").as_array())
        if (s.at("type") == "challenge" && s.at("opponentUsername") == opponent.c_str())
            found.push_back(std::string(s.at("status").as_string()) + "@" +
                            std::to_string(s.at("matchedLevelValue").to_number<std::int64_t>()));
    return found;
}

// The server takes the challenge (and its stake) but its reply is cut short:
// from the hub or the head-to-head screen, the client reads the player, finds
// the new challenge in play and enters its game, telling no failure; the
// challenge is sent once, so the stake is not risked twice.
TEST(Walk9RoadTest, AChallengeWhoseReplyIsCutIsTakenAndItsGameEntered) {
    const struct {
        const char* road;
        // The screen the new challenge is opened from, and its button.
        const char* from;
        const char* button;
    } cases[] = {
        {"walk9-cut-challenge-hub", "MatchupsScreen", "CHALLENGE"},
        {"walk9-cut-challenge-head-to-head", "PvPScreen", "NEW CHALLENGE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        LocalServerOptions o = Server({"--stack", "LOCAL"});
        // Past training (rank 5), so the stakes are amounts.
        o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / (std::string(c.road) + "-seed"), 350);
        LocalServerProcess server(o);
        PlayerOptions options;
        options.road = c.road;
        ScriptedPlayer player(server, options);
        player.Step("the challenge hub");
        player.WaitForScene("Shell", 60s);
        player.WaitForScreen("HomeScreen");
        OpenTab(player, "Match-ups", "MatchupsScreen");
        player.Step(std::string("a new challenge to Quill from the ") + c.from);
        if (std::string(c.from) == "PvPScreen") {
            LetTheScreenComeIn();
            player.TapText("Quill");
            player.WaitForScreen("PvPScreen");
            LetTheScreenComeIn();
            player.TapText(c.button);
        } else {
            TapCellButton(player, "Quill", c.button);
        }
        player.WaitForScreen("MatchupSetupScreen");
        LetTheScreenComeIn();
        const Box start = TheFirstStake(player);
        const std::int64_t before = ServerUser(server).at("account").to_number<std::int64_t>();
        ASSERT_TRUE(Challenges(server, "Quill").empty());

        player.Step("send it; the reply is cut short");
        ServerData(server, "POST", "/local/garble", R"({"rule": "/games/request_match=cut,1"})");
        player.Tap(start);
        player.WaitForScene("Game", 30s);
        player.Shot("the challenge's game");
        EXPECT_FALSE(player.TextOnTop("Network unavailable.")) << "a failure told of a challenge the server took";
        const auto taken = Challenges(server, "Quill");
        ASSERT_EQ(taken.size(), 1u) << "the challenge is sent once";
        const std::int64_t stake = std::stoll(taken.front().substr(taken.front().find('@') + 1));
        EXPECT_GT(stake, 0);
        EXPECT_EQ(ServerUser(server).at("account").to_number<std::int64_t>(), before - stake);
        EXPECT_EQ(player.Quit(), 0) << player.Log();
    }
}

// Every stake of the tower's table, and of each challenge in play, is the
// largest amount a reply can hold: the home screen's match card, the tower,
// matchmaking, the hub and the new challenge show what a stake wins (twice
// it) without the sum running out of range, which stopped the client.
TEST(Walk9RoadTest, StakesAsLargeAsAReplyHoldsShowOnEveryScreenThatNamesTheirWin) {
    LocalServerOptions o = Server({"--garble", "/config/towerdata=huge:amount", "--garble",
                                   "/users=huge:matchedLevelValue", "--matchmaking", "waiting_opponent"});
    o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / "walk9-huge-stakes-seed", 350);
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "walk9-huge-stakes";
    ScriptedPlayer player(server, options);
    player.Step("the home screen's match card");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.WaitForText("TO PLAY");
    LetTheScreenComeIn();
    player.Shot("home");
    player.Step("the tower");
    OpenTab(player, "Tower", "TowerScreen");
    LetTheScreenComeIn();
    player.Shot("tower");
    player.Step("the hub and its stakes in play");
    OpenTab(player, "Match-ups", "MatchupsScreen");
    player.WaitForText("TOKENS IN-PLAY");
    player.WaitForText("Quill");
    LetTheScreenComeIn();
    player.Shot("hub");
    player.Step("the new challenge's stakes");
    TapCellButton(player, "Quill", "CHALLENGE");
    player.WaitForScreen("MatchupSetupScreen");
    LetTheScreenComeIn();
    // Each stake is above the balance: the stepper stays at no stake.
    player.TapText("+");
    LetTheScreenComeIn();
    player.Shot("new challenge");
    BackLeadsTo(player, "MatchupsScreen");
    player.Step("matchmaking");
    OpenTab(player, "Home", "HomeScreen");
    player.TapObject("PlayButton");
    player.WaitForScreen("MatchmakingScreen");
    player.WaitForText("MATCH SETTINGS");
    LetTheScreenComeIn();
    player.Shot("matchmaking");
    BackLeadsTo(player, "HomeScreen");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace
