// Goals and rewards, walked by a scripted player: a finished goal claimed
// from the home screen's goal strip, its prize revealed and counted into the
// top bar; the daily prize claimed and the prize wheel spun from the
// suggested actions under the home screen. The server's own records say
// what it paid.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/ControlledWindow.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::GoalStateIn;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::SeedCopy;
using Quorvel::TestSupport::ServedToThePlayer;
using Quorvel::TestSupport::SuggestDailyPrizeAndSpin;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

std::int64_t Held(const json::value& user, const std::string& item) {
    for (const auto& i : user.at("inventory").as_array())
        if (i.at("itemType").as_string() == item) return i.at("quantity").as_int64();
    return -1;
}

// The count on the goals button of the bottom bar, "" when none shows.
std::string GoalsBadge(ScriptedPlayer& player) {
    const auto button = player.Find("ArcadeScreenButton");
    if (!button) return "";
    for (const auto& t : player.Texts())
        if (t.onTop && t.object == "Count" && t.box.CentreX() > button->x &&
            t.box.CentreX() < button->x + button->w && t.box.CentreY() > button->y &&
            t.box.CentreY() < button->y + button->h)
            return t.text;
    return "";
}

// A player with the seeded $5.00, a finished training box on the home strip
// (21, $0.25), three basic spins and day one of the first week open.
TEST(GoalsRoadTest, AGoalClaimedFromTheHomeStripTheDailyPrizeClaimedAndTheWheelSpun) {
    LocalServerOptions o;
    o.dataDir = SeedCopy(fs::path(ROADS_OUTPUT_DIR) / "goals-seed", SuggestDailyPrizeAndSpin);
    o.extraArgs = {"--week1", "1,0,0,0,0,0,0,0"};
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "goals-and-rewards";
    ScriptedPlayer player(server, options);

    player.Step("the home screen");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.WaitForText("$5.00");
    player.Step("claim the finished box on the home strip");
    player.WaitForText("TAP TO CLAIM", 30s);
    player.TapTextUntil("TAP TO CLAIM", "the reward's reveal",
                        [&] { return player.TextOnTop("TAP TO OPEN"); });
    player.Step("the reveal: the box opened");
    player.TapTextUntil("CONTINUE", "the prize", [&] { return player.TextOnTop("WORTH $0.25!"); });
    player.Step("the reveal: the prize");
    player.Shot("the prize");
    player.TapTextUntil("CONTINUE", "the reveal's end", [&] { return !player.TextOnTop("WORTH $0.25!"); });
    player.Step("the prize counted into the top bar");
    player.WaitForText("$5.25", 15s);
    player.WaitUntil("the strip's next box", [&] { return !player.TextOnTop("TAP TO CLAIM"); });
    player.Shot("counted");
    auto trackers = ServedToThePlayer(server, "/users/progress_trackers");
    ASSERT_TRUE(trackers.is_object());
    EXPECT_EQ(GoalStateIn(trackers, 21), "Claimed");
    EXPECT_EQ(GoalStateIn(trackers, 22), "Active") << "the claim opened the next box";
    EXPECT_EQ(trackers.at("account").as_int64(), 525);

    player.Step("the daily prize from the suggested actions");
    player.TapTextUntil("Daily Prize", "the daily prize",
                        [&] { return player.Screen() == "DailyPrizeScreen"; });
    player.WaitForText("READY!");
    player.TapTextUntil("CLAIM TODAY'S PRIZE!", "the claim",
                        [&] { return player.TextOnTop("You claimed today's prize!"); });
    player.Step("today's prize claimed");
    player.WaitForText("CLAIMED");
    player.Shot("claimed");
    player.TapTextUntil("CONTINUE", "the home screen", [&] { return player.Screen() == "HomeScreen"; });
    player.WaitForText("$5.35", 10s);
    auto user = ServedToThePlayer(server, "/users?projection=standard");
    ASSERT_TRUE(user.is_object());
    EXPECT_EQ(user.at("profile").at("week1Prizes").at("status").at(0).as_string(), "Claimed");
    EXPECT_EQ(user.at("account").as_int64(), 535);

    player.Step("the spin help from the suggested actions");
    player.TapTextUntil("Free Spin", "the spin help", [&] { return player.TextOnTop("Basic Spins"); });
    player.Shot("the spin help");
    player.Step("the prize wheel from the spin help");
    player.TapTextUntil("USE A SPIN!", "the wheel", [&] { return player.Screen() == "AwardTokensScreen"; });
    player.WaitForText("3 LEFT");
    player.Step("spin");
    // The start button is the wheel's hub, drawn without a text.
    player.TapObject("Start Button");
    player.Step("the wheel lands and closes");
    player.WaitForScreen("HomeScreen", 20s);
    user = ServedToThePlayer(server, "/users?projection=standard");
    ASSERT_TRUE(user.is_object());
    EXPECT_EQ(Held(user, "BasicSpin"), 2);
    // The seeded wheel pays 20 cents first.
    EXPECT_EQ(user.at("account").as_int64(), 555);
    player.WaitForText("$5.55", 10s);
    player.Shot("after the spin");
    // Of the two finished goals one is left, whatever the user's reloads since said.
    EXPECT_EQ(GoalsBadge(player), "1");
    EXPECT_EQ(user.at("notifications").at(0).at("count").as_int64(), 1);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

// The server takes the claim of the finished box and pays it, but its reply
// is cut short: the strip does not go on offering the claimed box. It shows
// the goals as the server holds them (the next box), the top bar the paid
// balance and the goals button one finished goal left; the claim went once.
TEST(GoalsRoadTest, AClaimWhoseReplyIsCutShowsTheGoalsAsTheServerHoldsThem) {
    LocalServerOptions o;
    o.dataDir = SeedCopy(fs::path(ROADS_OUTPUT_DIR) / "goals-cut-claim-seed", SuggestDailyPrizeAndSpin);
    const fs::path served = Quorvel::Roads::LogServedTo(o, "goals-cut-claim-served.txt");
    o.extraArgs = {"--garble", "/users/progress_trackers/claim=cut,1"};
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "goals-cut-claim";
    ScriptedPlayer player(server, options);

    player.Step("the home screen");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.WaitForText("$5.00");
    player.WaitForText("TAP TO CLAIM", 30s);
    player.WaitUntil("two finished goals on the goals button", [&] { return GoalsBadge(player) == "2"; });
    Quorvel::Roads::LetTheScreenComeIn();
    player.Step("claim the finished box; the reply is cut short");
    player.TapText("TAP TO CLAIM");
    player.WaitUntil("the claim taken by the server", [&] {
        const auto trackers = ServedToThePlayer(server, "/users/progress_trackers");
        return trackers.is_object() && GoalStateIn(trackers, 21) == "Claimed";
    });
    player.Step("the strip as the server holds it");
    player.WaitUntil(
        "the claimed box no longer offered", [&] { return !player.TextOnTop("TAP TO CLAIM"); }, 15s);
    player.WaitForText("$5.25", 15s);
    player.WaitUntil("one finished goal left on the goals button", [&] { return GoalsBadge(player) == "1"; });
    player.Shot("the strip after the cut claim");
    EXPECT_FALSE(player.TextOnTop("TAP TO OPEN")) << "a reveal of a reply that never came";
    EXPECT_FALSE(player.TextOnTop("MORE TO GO")) << "the season strip left shown over the featured event";
    EXPECT_TRUE(player.TextOnTop("SURGE"));
    const auto trackers = ServedToThePlayer(server, "/users/progress_trackers");
    ASSERT_TRUE(trackers.is_object());
    EXPECT_EQ(GoalStateIn(trackers, 22), "Active");
    EXPECT_EQ(trackers.at("account").as_int64(), 525) << "paid once";
    Quorvel::Roads::BackStays(player);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
    server.Stop();
    EXPECT_EQ(Quorvel::Roads::ServedLines(served, "POST /v1/users/progress_trackers/claim ->"), 1)
        << "the claim is sent once";
}

// A hostile server answers the spin with every number below zero: the player
// reads that something went wrong and no prize is shown (no "$0.00"); the top
// bar never takes the hostile balance and shows what the server holds (the
// suggested actions read the player again); the alert leads back home.
TEST(GoalsRoadTest, ASpinAnsweredWithANegativeAwardShowsAnErrorAndNoPrize) {
    LocalServerOptions o;
    o.dataDir = SeedCopy(fs::path(ROADS_OUTPUT_DIR) / "goals-negative-spin-seed", SuggestDailyPrizeAndSpin);
    o.extraArgs = {"--garble", "/users/use_item=negative"};
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "goals-negative-spin";
    ScriptedPlayer player(server, options);

    player.Step("the prize wheel from the suggested actions");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.WaitForText("$5.00");
    player.TapTextUntil("Free Spin", "the spin help", [&] { return player.TextOnTop("Basic Spins"); });
    player.TapTextUntil("USE A SPIN!", "the wheel", [&] { return player.Screen() == "AwardTokensScreen"; });
    player.WaitForText("3 LEFT");
    Quorvel::Roads::LetTheScreenComeIn();
    player.Step("spin; the answer is hostile");
    player.TapObject("Start Button");
    player.WaitForText("Looks like something went wrong", 15s);
    player.Shot("the refused spin");
    EXPECT_FALSE(player.TextOnTop("$0.00")) << "a prize of nothing shown";
    player.Step("the alert closed");
    player.TapText("CLOSE");
    player.WaitForTextGone("Looks like something went wrong");
    player.WaitForScreen("HomeScreen");
    Quorvel::Roads::ExpectBarsAsTheServerSays(player, server);
    EXPECT_FALSE(player.TextOnTop("$0.00"));
    player.Shot("home after the refused spin");
    Quorvel::Roads::BackStays(player);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

}  // namespace
