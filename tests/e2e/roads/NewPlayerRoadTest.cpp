// A new player's road through the shipped client, walked from outside by the
// scripted player against the local server: the landing page, get started,
// the instructions, a phone sign-up with the identity double's SMS code, the
// activation with a user name, then the first-time guide that the sign-up
// gives: its tooltips, its arrow over PLAY and over each charge of the first
// tutorial match on the built-in mock data, the summary, the tower's bar
// button, level 2 and its PLAY, each charge of the second tutorial match, its
// summary, and the home screen once the guide is done.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <string>

#include "e2e/roads/RoadSteps.h"
#include "e2e/roads/ScriptedPlayer.h"
#include "support/ControlledWindow.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::AssetsWithTheIdentityDouble;
using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::SeedCopy;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

// The seed's player as one just admitted who has not played the intro.
void NewPlayer(json::object& player) {
    player["inviteData"].as_object()["status"] = "admitted";
    player["profile"].as_object()["onboardingPrefs"] = json::object{{"newAcctIntro", false}};
}

}  // namespace

TEST(NewPlayerRoadTest, SignsUpByPhoneActivatesAndIsLedByTheGuideThroughBothTutorialMatchesToTheHomeScreen) {
    const fs::path out(ROADS_OUTPUT_DIR);
    LocalServerOptions serverOptions;
    serverOptions.dataDir = SeedCopy(out / "new-player-server", NewPlayer);
    serverOptions.extraArgs = {"--sms-code", "135790"};
    LocalServerProcess server(serverOptions);
    PlayerOptions options;
    options.road = "new-player";
    options.assets = AssetsWithTheIdentityDouble(server, options.road);
    ScriptedPlayer player(server, options);

    player.Step("the landing page");
    player.WaitForScene("LandingPage", 60s);
    player.TapText("GET STARTED");
    player.Step("the instructions");
    player.WaitForText("How it works");
    player.TapText("CONTINUE");
    player.Step("the sign-up options");
    player.TapText("USE PHONE NUMBER");
    player.Step("the phone number");
    player.TapText("+1 (");
    player.Type("5555550166");
    player.WaitForText("(555) 555-0166");
    player.TapText("NEXT");
    player.Step("the SMS code");
    player.WaitForText("Check your texts!");
    player.Type("135790");
    player.WaitForText("135790");
    player.TapText("AGREE & CONTINUE");
    player.Step("the activation");
    player.WaitForText("INVITED BY FRIEND?", 30s);
    player.TapObject("Username");
    player.Type("newbie_7");
    player.WaitForText("newbie_7");
    player.TapObject("Submit");

    player.Step("the guide's welcome");
    player.WaitForScene("Shell", 60s);
    player.TapText("LET'S GO", 30s);
    player.Step("the guide's arrow over PLAY");
    player.WaitForText("Tap PLAY to find an opponent.");
    player.TapObject("HitBox");
    player.Step("the guide during the search");
    player.WaitForText("We look for an opponent");
    player.TapText("OK");
    auto rounds = [&](const char* match, std::initializer_list<const char*> texts) {
        for (const char* round : texts) {
            player.Step(std::string(match) + ": " + round);
            player.WaitForText(round, 60s);
            player.TapObject("HitBox");
        }
    };
    rounds("the first tutorial match", {"Play your 6!", "play the 3.", "Finish it with your 7!"});
    player.Step("the first summary");
    player.WaitForText("You won your first match!", 60s);
    player.TapObject("HitBox");
    player.Step("the guide's arrow over the tower's bar button");
    player.WaitForText("Now the tower", 30s);
    player.TapObject("HitBox");
    player.Step("the tower's level 2");
    player.WaitForText("Tap level 2", 30s);
    player.TapObject("HitBox");
    player.Step("level 2's PLAY");
    player.WaitForText("Tap PLAY to play level 2", 30s);
    player.TapObject("HitBox");
    player.Step("the guide during the second search");
    player.WaitForText("This time we look for an opponent", 30s);
    player.TapText("OK");
    rounds("the second tutorial match", {"Play your 6 for these 4!", "your 2.", "Take these 3 with your 5.",
                                         "let this one go with your 1.", "Now nothing beats your 7."});
    player.Step("the second summary");
    player.WaitForText("You won at level 2!", 60s);
    player.TapObject("HitBox");
    player.Step("the guide's farewell");
    player.TapText("DONE", 60s);
    player.Step("the home screen");
    player.WaitForTextGone("DONE");
    player.WaitForScreen("HomeScreen");
    player.WaitForText("PLAY");
    // The tutorial's record is the mock data's; the completion's answer is
    // the player's own, and the top bar follows it.
    player.Step("the home screen's bar with the player's own balance");
    player.WaitForText("$5.00", 20s);
    player.Shot("the home screen");
    // The guide's steps wait for screens and games that are not there yet:
    // they look for them without a warning.
    const std::string log = player.Log();
    const auto unbound = log.find("has no binding for Type");
    EXPECT_EQ(unbound, std::string::npos) << log.substr(unbound == std::string::npos ? 0 : unbound, 200);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}
