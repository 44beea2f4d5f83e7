// Roads walked back and through a late server, by the scripted player
// (ScriptedPlayer.h) through the shipped client: the tournament screens left
// by the back key and the back arrow, and a cash-out whose reply comes after
// the client stopped waiting for it (or that the server takes only then).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/ControlledWindow.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel::Roads;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ServedToThePlayer;
using namespace std::chrono_literals;

namespace {

// A form opened from the events screen by the text `opener`, left by the back
// key and then by its back arrow, each time back on the events screen.
void LeaveTheFormBothWays(ScriptedPlayer& player, const std::string& form, const std::string& opener,
                          const std::string& screen, const std::string& shown) {
    for (const bool byArrow : {false, true}) {
        player.Step("the " + form + "'s form, left by " + (byArrow ? "its arrow" : "the back key"));
        player.TapTextUntil(opener, "the form", [&] { return player.Screen() == screen; });
        player.WaitForText(shown);
        LetTheScreenComeIn();
        player.Shot(form + (byArrow ? ", arrow" : ", back key"));
        if (byArrow) {
            player.TapObject("Leading");
            player.WaitForScreen("EventsScreen");
        } else {
            BackLeadsTo(player, "EventsScreen");
        }
    }
}

// From the events tab into each tournament screen and back out, by the back
// key and by the back arrow where the screen has one: each way out leads to
// the screen it was opened from, and that screen still takes taps.
TEST(Back9RoadTest, EveryTournamentScreenLeadsBackToWhereItWasOpened) {
    LocalServerProcess server(Server({}));
    PlayerOptions options;
    options.road = "back9-tournament-screens";
    ScriptedPlayer player(server, options);
    player.Step("the shell");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    OpenTab(player, "Events", "EventsScreen");
    player.WaitForText("ENTER ACCESS CODE");
    BackStays(player);

    LeaveTheFormBothWays(player, "access code", "ENTER ACCESS CODE", "EventInviteCodeEntryScreen",
                         "Enter Access Code...");

    player.Step("the tournament reached by its access code");
    player.TapTextUntil("ENTER ACCESS CODE", "the form",
                        [&] { return player.Screen() == "EventInviteCodeEntryScreen"; });
    player.TapText("Enter Access Code...");
    player.Type("KO-2027");
    player.WaitForText("KO-2027");
    player.TapText("Continue");
    player.WaitForScreen("TournamentScreen");
    player.WaitForText("JOIN NOW!");
    LetTheScreenComeIn();
    player.Shot("tournament");
    player.Step("the tournament left by the back key");
    BackLeadsTo(player, "EventsScreen");
    player.WaitForText("ENTER ACCESS CODE");

    player.Step("the featured tournament's card, and back");
    player.TapTextUntil("24 JOINED", "the tournament", [&] { return player.Screen() == "TournamentScreen"; });
    player.WaitForText("WINNER GETS");
    LetTheScreenComeIn();
    BackLeadsTo(player, "EventsScreen");

    LeaveTheFormBothWays(player, "private tournament", "CREATE TOURNAMENT", "CreateTournamentScreen",
                         "CREATE A PRIVATE TOURNEY");
    player.Step("the events tab still takes taps");
    OpenTab(player, "Home", "HomeScreen");
    BackStays(player);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// The tournament's first refresh gets a reply that is not JSON: the screen
// says so in a dialog, which the back key leaves open (a dialog is closed
// by its button), and once it is closed the back key leads to the events.
TEST(Back9RoadTest, ATournamentWhoseRefreshFailsShowsWhyAndStillLeadsBack) {
    LocalServerProcess server(Server({"--stack", "LOCAL"}));
    PlayerOptions options;
    options.road = "back9-tournament-refresh-fails";
    ScriptedPlayer player(server, options);
    player.Step("the events tab");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    OpenTab(player, "Events", "EventsScreen");
    player.WaitForText("24 JOINED");
    LetTheScreenComeIn();
    player.Step("the featured tournament, its refresh failing");
    ServerData(server, "POST", "/local/garble", R"({"rule": "/users=notjson,1"})");
    player.TapTextUntil("24 JOINED", "the tournament", [&] { return player.Screen() == "TournamentScreen"; });
    // An unreadable reply is told as the network error; what could not be
    // read is the log's.
    player.WaitForText("Network unavailable.", 20s);
    player.WaitForText("Network Error");
    player.Shot("the refresh's failure");
    EXPECT_NE(player.Log().find("Exception performing request: "), std::string::npos) << player.Log();
    player.Step("the back key on the dialog");
    const auto shown = player.TextsOnTop();
    player.Back();
    std::this_thread::sleep_for(800ms);
    EXPECT_EQ(player.Screen(), "TournamentScreen");
    EXPECT_EQ(player.TextsOnTop(), shown) << "the back key closed the dialog or the screen under it";
    // The button reads "OK" exactly.
    for (const DrawnText& t : player.Texts())
        if (t.onTop && t.text == "OK") player.Tap(t.box);
    player.WaitForTextGone("Network unavailable.");
    player.Step("the tournament, left by the back key");
    player.WaitForText("WINNER GETS");
    BackLeadsTo(player, "EventsScreen");
    player.WaitForText("ENTER ACCESS CODE");
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// From the home screen with the seeded $5.00 to the cash-out's review with
// all of it given to charity, and the review's own step named `sent`.
void CashOutAllToCharity(ScriptedPlayer& player, const char* sent) {
    player.Step("the wallet");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.WaitForText("$5.00");
    player.TapObject("WalletButton");
    player.WaitForScreen("WalletScreen");
    player.TapObject("CashoutButton");
    player.Step("the cash-out's start");
    player.WaitForScreen("CashoutStartScreen");
    player.WaitForText("You can cash out your winnings now.");
    player.TapObject("ContinueButton");
    player.Step("all to charity");
    player.WaitForScreen("CashoutManageDonation");
    const Box slider = player.WaitForObject("Slider");
    player.Tap({slider.x + slider.w, slider.y, 0, slider.h});
    player.WaitForText("$5.00");
    player.TapObject("ContinueButton");
    player.TapTextUntil("YES", "the review", [&] { return player.Screen() == "CashoutReview"; });
    player.Step(sent);
}

// The cash-out's reply does not come within the client's 10 s wait: the
// server takes it at once and holds its reply, or holds the request and takes
// it two seconds after the client stopped waiting. Either way the player
// reads that the cash-out is done (the server's record of cash-outs says so,
// at the first check or a later one), not that it failed, and the server
// took one.
TEST(Back9RoadTest, ACashOutWhoseReplyComesAfterTheWaitEndsOnItsDoneStep) {
    const struct {
        const char* road;
        std::vector<std::string> server;
    } cases[] = {
        {"back9-late-cashout", {"--delay-reply", "/users/cashout_finish=15000,1"}},
        {"back9-held-cashout", {"--delay", "/users/cashout_finish=12000,1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        LocalServerProcess server(Server(c.server));
        PlayerOptions options;
        options.road = c.road;
        ScriptedPlayer player(server, options);
        CashOutAllToCharity(player, "the review, sent");
        player.WaitForText("CASH OUT NOW");
        player.TapObject("ContinueButton");
        player.Step("the late reply");
        player.WaitUntil(
            "the done step or an alert",
            [&] { return player.Screen() == "CashoutFinished" || player.TextOnTop("Error during cash out"); },
            40s);
        player.Shot("after the wait");
        EXPECT_FALSE(player.TextOnTop("Error during cash out")) << "told it failed though the server took it";
        player.WaitForScreen("CashoutFinished");
        player.WaitForText("You chose to give 100% to the charity");
        EXPECT_EQ(ServedToThePlayer(server, "/users/cashouts").as_array().size(), 1u);
        player.Step("the wallet emptied");
        player.WaitForText("DONE");
        player.TapObject("ContinueButton");
        player.WaitForScreen("WalletScreen");
        player.WaitForText("CURRENT WORTH: $0.00");
        EXPECT_EQ(player.Quit(), 0) << player.Log();
    }
}

// The server holds the cash-out past the client's 10 s wait and past every
// check of it, and takes it only then: the player is told it failed. Once
// the server has taken it and the player closes the alert, the wizard reads
// the player again and goes on to its done step, not back to the review; the
// top bar shows the emptied account at once, not at some later refresh, and
// the cash-out went once.
TEST(Back9RoadTest, ACashOutTakenAfterItsChecksIsToldFailedAndTheTopBarFollowsTheServer) {
    auto serverOptions = Server({"--delay", "/users/cashout_finish=22000,1"});
    const auto served = LogServedTo(serverOptions, "back9-cashout-taken-after-the-checks-served.txt");
    LocalServerProcess server(serverOptions);
    PlayerOptions options;
    options.road = "back9-cashout-taken-after-the-checks";
    ScriptedPlayer player(server, options);
    CashOutAllToCharity(player, "the review, sent; the server holds it");
    player.WaitForText("CASH OUT NOW");
    player.TapObject("ContinueButton");
    player.WaitForText("Error during cash out", 40s);
    player.Shot("told it failed");
    EXPECT_TRUE(ServedToThePlayer(server, "/users/cashouts").as_array().empty()) << "taken before the alert";
    player.Step("the server takes it while the alert is open");
    player.WaitUntil("the cash-out taken", [&] { return ServedToThePlayer(server, "/users/cashouts").as_array().size() == 1; },
                     30s);
    player.Step("the alert closed: the done step");
    for (const DrawnText& t : player.Texts())
        if (t.onTop && t.text == "OK") player.Tap(t.box);
    player.WaitForTextGone("Error during cash out");
    player.WaitForScreen("CashoutFinished");
    player.WaitForText("You chose to give 100% to the charity");
    LetTheScreenComeIn();
    player.Shot("the done step after the alert");
    EXPECT_FALSE(player.TextOnTop("CASH OUT NOW")) << "the review came back for a cash-out the server took";
    player.Step("the wallet emptied, then home: the bars as the server holds them");
    player.WaitForText("DONE");
    player.TapObject("ContinueButton");
    player.WaitForScreen("WalletScreen");
    player.WaitForText("CURRENT WORTH: $0.00");
    for (int press = 0; press < 6 && player.Screen() != "HomeScreen"; ++press) {
        LetTheScreenComeIn();
        player.Back();
    }
    player.WaitForScreen("HomeScreen");
    ExpectBarsAsTheServerSays(player, server);
    EXPECT_EQ(ServedToThePlayer(server, "/users/cashouts").as_array().size(), 1u);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
    server.Stop();
    EXPECT_EQ(ServedLines(served, "POST /v1/users/cashout_finish ->"), 1) << "the cash-out's finish is sent once";
}

// The gallery's answer refused once (a 400): the match gets over it and is
// played to its summary, and no animation is left waiting or reported ended
// with none running.
TEST(Back9RoadTest, TheGalleryPlayedOnAfterARefusedAnswerLeavesNoAnimationBehind) {
    LocalServerProcess server(
        Server({"--fail", "/games/match-1/answer=400,1", "--game-option", "gallery-rounds=2"}));
    PlayerOptions options;
    options.road = "back9-gallery-refused-answer";
    options.clientArgs = {"--template-match", "live", "--match-game", "ShootingGalleryGame"};
    ScriptedPlayer player(server, options);
    player.Step("the match");
    player.WaitForScene("Game", 60s);
    const auto played = player.PlayMatch();
    EXPECT_EQ(played.game, "ShootingGalleryGame");
    player.Shot("the summary");
    const std::string log = player.Log();
    EXPECT_NE(log.find("Entering: StateEndStandardGame"), std::string::npos) << log;
    const auto warned = log.find("SimpleAnimController] ");
    EXPECT_EQ(warned, std::string::npos) << log.substr(warned == std::string::npos ? 0 : warned, 300);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace
