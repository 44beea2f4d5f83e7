// The road of a tournament, walked by the scripted player (ScriptedPlayer.h)
// through the real client against the local server: the events screen, the
// access code typed into the private-tournament card, the join, the round
// played against the bot by taps, the standing after it and the prize
// claimed, revealed and counted up on the top bar. The server plays one
// round that the bot loses, so the road stays short.

#include <gtest/gtest.h>

#include <string>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using namespace std::chrono_literals;

namespace {

TEST(TournamentRoadTest, AJoinByAccessCodeItsRoundPlayedTheStandingAndThePrizeClaimed) {
    LocalServerOptions o;
    o.extraArgs = {"--tournament", "rounds=1", "--tournament", "bot=loses"};
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "tournament";
    ScriptedPlayer player(server, options);

    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForText("$5.00", 30s);
    player.Shot("shell");

    player.Step("the events screen");
    player.TapText("Events");
    player.WaitForScreen("EventsScreen");
    player.WaitForText("ENTER ACCESS CODE");
    player.Shot("events");

    player.Step("the access code");
    player.TapText("ENTER ACCESS CODE");
    player.WaitForScreen("EventInviteCodeEntryScreen");
    player.TapText("Enter Access Code...");
    player.Type("KO-2027");
    player.WaitForText("KO-2027");
    player.TapText("Continue");

    player.Step("the tournament, joined");
    player.WaitForScreen("TournamentScreen");
    player.TapTextUntil("JOIN NOW!", "the round to start", [&] { return player.TextOnTop("START ROUND 1"); });
    player.Shot("round 1");

    player.Step("the round against the bot");
    player.TapTextUntil("START ROUND 1", "the match", [&] { return player.Scene() == "Game"; });
    const auto played = player.PlayMatch();
    EXPECT_EQ(played.game, "TemplateGame");
    EXPECT_GE(played.acceptedTaps, 1);
    player.Step("the round's summary");
    player.WaitForText("AND YOU ADVANCE", 30s);
    player.TapText("BACK TO EVENTS");

    player.Step("the standing after the round");
    player.WaitForScreen("TournamentScreen", 30s);
    player.WaitForText("CLAIM GRAND PRIZE!", 30s);
    player.WaitForText("Champion");
    player.WaitForText("localplayer WON");
    player.Shot("standing");

    player.Step("the prize claimed");
    player.TapTextUntil("CLAIM GRAND PRIZE!", "the prize's reveal",
                        [&] { return player.TextOnTop("Tournament Over"); });
    player.Shot("reveal");
    player.TapText("CONTINUE");
    player.Step("the prize counted up on the top bar");
    player.WaitForText("$20.00", 20s);
    player.WaitForTextGone("CLAIM GRAND PRIZE!", 20s);
    player.Shot("claimed");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// A tournament opened from a card of the events tab shows the bottom bar, and
// its tabs lead away: Home to the home screen, Events back to the list.
TEST(TournamentRoadTest, TheBottomBarLeadsAwayFromATournamentOpenedOnTheEventsTab) {
    LocalServerProcess server(LocalServerOptions{});
    PlayerOptions options;
    options.road = "tournament-bar";
    ScriptedPlayer player(server, options);

    player.Step("reach the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen", 30s);

    for (const std::string tab : {"Home", "Events"}) {
        player.Step("the events screen, then " + tab);
        Quorvel::Roads::OpenTab(player, "Events", "EventsScreen");
        player.Step("a tournament from its card, then " + tab);
        player.TapTextUntil("24 JOINED", "the tournament",
                            [&] { return player.Screen() == "TournamentScreen"; });
        player.WaitForText("WINNER GETS");
        Quorvel::Roads::OpenTab(player, tab, tab == "Home" ? "HomeScreen" : "EventsScreen");
    }
    player.Step("the events screen again");
    player.WaitForText("ENTER ACCESS CODE");
    Quorvel::Roads::BackStays(player);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace
