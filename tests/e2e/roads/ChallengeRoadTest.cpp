// A challenge, walked by a scripted player (ScriptedPlayer.h) through the
// shipped client: sent from the challenge hub at a stake, a turn taken, left
// for the hub, reopened from it when it is the player's move again, and
// finished; the back key pressed in matchmaking (first), on the hub, the
// new-challenge screen and the summary.

#include <gtest/gtest.h>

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

// The player's challenge session against `opponent`, as the server has it.
std::optional<json::object> Session(const LocalServerProcess& server, const std::string& opponent) {
    const json::object user = ServerUser(server);
    for (const auto& s : user.at("sessions").as_array())
        if (s.at("type") == "challenge" && s.at("opponentUsername") == opponent.c_str()) return s.as_object();
    return std::nullopt;
}

void WaitForAnOpenRound(ScriptedPlayer& player) {
    player.WaitUntil(
        "a round to open",
        [&] {
            for (const auto& t : player.Texts())
                if (t.object == "Instructions" && t.onTop && !t.text.empty() &&
                    t.text != "Waiting for Opponent")
                    return true;
            return false;
        },
        60s);
}

TEST(ChallengeRoadTest, AChallengeAtAStakeTakenATurnLeftReopenedFromTheHubAndFinished) {
    // Quill accepts half a second after the challenge and moves three seconds
    // after each of the player's moves.
    LocalServerOptions o =
        Server({"--game-option", "challenge-answer-ms=500", "--game-option", "challenge-turn-ms=3000"});
    // Past training (rank 5), so the stakes show as amounts.
    o.dataDir = EveryGameUnlocked(std::filesystem::path(ROADS_OUTPUT_DIR) / "challenge-seed", 350);
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "a-challenge";
    ScriptedPlayer player(server, options);
    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");

    player.Step("the back key in matchmaking");
    const std::int64_t atHome = ServerUser(server).at("account").to_number<std::int64_t>();
    player.TapObject("PlayButton");
    player.WaitForScreen("MatchmakingScreen");
    player.WaitForText("MATCH SETTINGS");
    BackLeadsTo(player, "HomeScreen");
    // The search is cancelled and its stake given back.
    player.WaitUntil("the server to drop the search", [&] {
        const json::object user = ServerUser(server);
        for (const auto& s : user.at("sessions").as_array())
            if (s.at("type") == "live") return false;
        return true;
    });
    EXPECT_EQ(ServerUser(server).at("account").to_number<std::int64_t>(), atHome);

    player.Step("the challenge hub");
    OpenTab(player, "Match-ups", "MatchupsScreen");
    // The hub's back key goes home, as its back arrow does.
    BackLeadsTo(player, "HomeScreen");
    OpenTab(player, "Match-ups", "MatchupsScreen");
    player.Step("a new challenge to Quill");
    TapCellButton(player, "Quill", "CHALLENGE");
    player.WaitForScreen("MatchupSetupScreen");
    player.WaitForText("Choose Prize Amount");
    player.Step("the back key on the new challenge");
    BackLeadsTo(player, "MatchupsScreen");
    TapCellButton(player, "Quill", "CHALLENGE");
    player.WaitForScreen("MatchupSetupScreen");

    LetTheScreenComeIn();

    player.Step("the stake");
    const Box start = TheFirstStake(player);
    player.Shot("the stake");
    const std::int64_t before = ServerUser(server).at("account").to_number<std::int64_t>();
    player.Step("send the challenge");
    player.Tap(start);
    player.WaitForScene("Game", 60s);
    auto sent = Session(server, "Quill");
    ASSERT_TRUE(sent) << "the server has no challenge to Quill";
    const std::int64_t stake = sent->at("matchedLevelValue").to_number<std::int64_t>();
    EXPECT_GT(stake, 0);
    EXPECT_EQ(ServerUser(server).at("account").to_number<std::int64_t>(), before - stake)
        << "the stake leaves the account once, when the challenge is sent";

    player.Step("take a turn");
    WaitForAnOpenRound(player);
    player.TapObject("Button4");
    player.Step("leave for the hub");
    player.WaitForText("Back to Matchups");
    LetTheScreenComeIn();
    player.Shot("leave for the hub");
    player.TapText("Back to Matchups");
    player.WaitForScene("Shell", 30s);
    player.WaitForScreen("MatchupsScreen");

    player.Step("reopen from the hub when it is the player's move");
    // The hub shows Quill's move once it reads the sessions again: on
    // coming back to it.
    player.WaitUntil(
        "Quill's TAKE TURN on the hub",
        [&] {
            if (CellButton(player, "Quill", "TAKE TURN")) return true;
            OpenTab(player, "Home", "HomeScreen");
            OpenTab(player, "Match-ups", "MatchupsScreen");
            player.WaitForText("Challenge others");
            return CellButton(player, "Quill", "TAKE TURN").has_value();
        },
        60s);
    TapCellButton(player, "Quill", "TAKE TURN");
    player.WaitForScene("Game", 60s);

    player.Step("finish it");
    const auto played = player.PlayMatch(120s);
    EXPECT_EQ(played.game, "TemplateGame");
    player.Step("the summary");
    player.WaitForText("BACK TO MATCHUPS", 30s);
    // The finished challenge, newest first in the games against Quill.
    const json::value stats = ServerData(server, "GET", "/users/find_stats?username=Quill");
    ASSERT_FALSE(stats.at("recentGames").as_array().empty()) << "the server lists no game against Quill";
    const auto& last = stats.at("recentGames").as_array().front().as_object();
    const bool tie = last.at("tie").as_bool();
    const bool won = !tie && last.at("winner") == ServerUser(server).at("username");
    player.WaitForText(tie ? "TIE GAME" : won ? "YOU WON!" : "THEY WON", 10s);
    if (!tie) EXPECT_TRUE(player.TextOnTop(Usd(2 * stake))) << "the summary's amount is twice the stake";
    const std::int64_t paid = won ? 2 * stake : tie ? stake : 0;
    EXPECT_EQ(ServerUser(server).at("account").to_number<std::int64_t>(), before - stake + paid);
    player.Step("the back key on the summary");
    BackStays(player);
    player.Step("back to the hub");
    player.TapText("BACK TO MATCHUPS");
    player.WaitForScene("Shell", 30s);
    player.WaitForScreen("MatchupsScreen");
    player.Shot("the hub after the challenge");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace

namespace {

// Reopens the challenge against `opponent` from the hub once it is the
// player's move again.
void TakeTurnFromTheHub(ScriptedPlayer& player, const std::string& opponent) {
    player.WaitUntil(
        opponent + "'s TAKE TURN on the hub",
        [&] {
            if (CellButton(player, opponent, "TAKE TURN")) return true;
            OpenTab(player, "Home", "HomeScreen");
            OpenTab(player, "Match-ups", "MatchupsScreen");
            player.WaitForText("Challenge others");
            return CellButton(player, opponent, "TAKE TURN").has_value();
        },
        60s);
    TapCellButton(player, opponent, "TAKE TURN");
    player.WaitForScene("Game", 60s);
}

// Fires once the round is open and leaves for the hub.
void FireAndLeaveForTheHub(ScriptedPlayer& player) {
    WaitForAnOpenRound(player);
    player.TapObject("FireButton");
    player.WaitForText("Back to Matchups", 30s);
    LetTheScreenComeIn();
    player.TapText("Back to Matchups");
    player.WaitForScene("Shell", 30s);
    player.WaitForScreen("MatchupsScreen");
}

}  // namespace

TEST(ChallengeRoadTest, AShootingGalleryChallengeTakenUpAfterARestartGoesOnToItsEnd) {
    LocalServerOptions o = Server({"--game-option", "challenge-game=ShootingGalleryGame", "--game-option",
                                   "challenge-answer-ms=500", "--game-option", "challenge-turn-ms=3000"});
    LocalServerProcess server(o);
    std::filesystem::path data;
    {
        PlayerOptions options;
        options.road = "a-gallery-challenge-before-a-restart";
        ScriptedPlayer player(server, options);
        data = player.DataDir();
        player.Step("reach the shell");
        player.WaitForScene("Shell", 60s);
        player.WaitForScreen("HomeScreen");
        player.Step("a challenge to Quill");
        OpenTab(player, "Match-ups", "MatchupsScreen");
        TapCellButton(player, "Quill", "CHALLENGE");
        player.WaitForScreen("MatchupSetupScreen");
        LetTheScreenComeIn();
        player.Tap(TheFirstStake(player));
        player.WaitForScene("Game", 60s);
        player.Step("the first round");
        FireAndLeaveForTheHub(player);
        player.Step("the second round");
        TakeTurnFromTheHub(player, "Quill");
        // The first round's result waits to be seen before the second opens.
        player.TapText("See Opponent's Choice", 30s);
        WaitForAnOpenRound(player);
        player.TapObject("FireButton");
        // The answer is in once the match waits for Quill: the client quits
        // there, with the challenge in the middle.
        player.WaitForText("Back to Matchups", 30s);
        EXPECT_EQ(player.Quit(), 0) << player.Log();
    }

    // The same player on the same data folder: a new client process.
    PlayerOptions options;
    options.road = "a-gallery-challenge-after-a-restart";
    options.data = data;
    ScriptedPlayer player(server, options);
    player.Step("reach the shell again");
    player.WaitForScene("Shell", 60s);
    OpenTab(player, "Match-ups", "MatchupsScreen");
    player.Step("take the turn");
    TakeTurnFromTheHub(player, "Quill");
    player.Step("play on to the end");
    const auto played = player.PlayMatch(180s);
    EXPECT_EQ(played.game, "ShootingGalleryGame");
    EXPECT_GE(played.acceptedTaps, 1) << "a round after the restart took the player's fire";
    player.Step("the summary");
    player.WaitForText("BACK TO MATCHUPS", 30s);
    player.Shot("the summary after the restart");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}
