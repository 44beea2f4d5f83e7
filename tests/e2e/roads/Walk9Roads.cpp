// Roads against a hostile server, walked by a scripted player (ScriptedPlayer.h)
// through the shipped client: a challenge whose reply is lost after the server
// took it, and stakes as large as a reply can hold on every screen that names
// what they win.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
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

// Taps the dialog's button captioned exactly `caption` (a title may hold the
// same word) until the dialog has gone.
void CloseDialog(ScriptedPlayer& player, const std::string& caption, const std::string& title) {
    LetTheScreenComeIn();
    Box button;
    player.WaitUntil("the dialog's " + caption + " button", [&] {
        for (const auto& t : player.Texts())
            if (t.onTop && t.object == "Label" && t.text == caption) {
                button = t.box;
                return true;
            }
        return false;
    });
    player.Tap(button);
    player.WaitForTextGone(title, 10s);
}

// The server takes the challenge (and its stake) but its reply is cut short:
// the player sees an error, and the screen the new challenge was opened from
// (the hub, or the head-to-head screen) shows the challenge in play at once
// instead of offering Quill a new one, so the stake is not risked twice.
TEST(Walk9RoadTest, AChallengeWhoseReplyIsCutShowsAnErrorAndThenTheChallengeTaken) {
    const struct {
        const char* road;
        // The screen the new challenge is opened from, and its button.
        const char* from;
        const char* button;
        // Quill's challenge in play, as that screen shows it.
        std::function<bool(ScriptedPlayer&)> inPlay;
    } cases[] = {
        {"walk9-cut-challenge-hub", "MatchupsScreen", "CHALLENGE",
         [](ScriptedPlayer& p) { return !CellButton(p, "Quill", "CHALLENGE") && CellButton(p, "Quill", "TAKE TURN"); }},
        {"walk9-cut-challenge-head-to-head", "PvPScreen", "NEW CHALLENGE",
         [](ScriptedPlayer& p) { return !p.TextOnTop("NEW CHALLENGE") && p.TextOnTop("TAKE TURN"); }},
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
        player.WaitForText("Network unavailable.", 30s);
        player.Shot("the error");
        const auto taken = Challenges(server, "Quill");
        ASSERT_EQ(taken.size(), 1u) << "the challenge is sent once";
        const std::int64_t stake = std::stoll(taken.front().substr(taken.front().find('@') + 1));
        EXPECT_GT(stake, 0);
        EXPECT_EQ(ServerUser(server).at("account").to_number<std::int64_t>(), before - stake);

        player.Step(std::string("the error closed: the ") + c.from);
        CloseDialog(player, "OK", "Network unavailable.");
        player.WaitForScreen(c.from);
        // Read again as the new challenge closes; the hub's own idle refresh
        // comes 15 s or more after the one it made when it opened.
        player.WaitUntil("Quill's challenge in play", [&] { return c.inPlay(player); }, 5s);
        LetTheScreenComeIn();
        player.Shot("the challenge in play");
        EXPECT_EQ(Challenges(server, "Quill").size(), 1u);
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
