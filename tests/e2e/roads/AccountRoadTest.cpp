// The account, walked by a scripted player: the sound switched off and two
// notification topics on in settings, the winnings cashed out through the
// wallet with a fifth to charity, and a log-out that leaves for the landing
// page. The server's own records and the client's stored preferences say
// what was changed.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/roads/ScriptedPlayer.h"
#include "support/ControlledWindow.h"
#include "support/LocalServerProcess.h"

using Quorvel::Roads::Box;
using Quorvel::Roads::PlayerOptions;
using Quorvel::Roads::ScriptedPlayer;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ServedToThePlayer;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

// Drives one client against one local server in a single pass, so each part starts from the
// account the part before it left. A step waits for its screen or text before it taps, which keeps
// a tap from landing on the previous screen. Results are read from outside the client: its
// preferences file and the server's request log as plain text, and the server's records as JSON.
// The topics and the charity share are checked when they are made and again after the log-out,
// which shows that they outlast it.
std::string FileText(const fs::path& file) {
    std::stringstream text;
    // A file that is missing or empty only sets the fail bit on the string stream, and the result
    // is an empty string. A poll can therefore call this before the file exists.
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The seeded player: $5.00, no topics, the sound on.
TEST(AccountRoadTest, SoundAndTopicsChangedACashOutWithACharityShareAndALogOutToTheLandingPage) {
    LocalServerOptions o;
    const fs::path served = fs::path(ROADS_OUTPUT_DIR) / "account-served.txt";
    fs::create_directories(served.parent_path());
    // The path has to be in the options before the server is constructed from them on the next
    // line.
    o.logFile = served.string();
    LocalServerProcess server(o);
    PlayerOptions options;
    options.road = "account";
    // Declared after the server, so it is destroyed first, while the server object still exists.
    ScriptedPlayer player(server, options);

    player.Step("the home screen");
    player.WaitForScene("Shell", 60s);
    player.WaitForScreen("HomeScreen");
    player.WaitForText("$5.00");
    player.Step("settings from the top bar");
    player.TapObject("SettingsButton");
    player.WaitForScreen("SettingsScreen");
    player.WaitForText("Log out");
    player.Step("the sound off");
    player.TapObject("SoundToggle");
    // The match is on raw text, so it relies on the file having no space after the colon.
    player.WaitUntil("the muted sound stored",
                     [&] { return FileText(player.DataDir() / "prefs.json").find("\"AudioMuted\":1") != std::string::npos; });

    player.Step("the notification topics");
    player.TapObject("NotificationsButton");
    player.WaitForScreen("NotificationsScreen");
    player.WaitForText("Your move");
    // Each switch takes the server's answer before the next tap.
    for (const char* topic : {"SpecialEventsToggle", "YourMoveToggle"}) {
        player.TapObject(topic);
        // The server keeps both topics in one number: 1 after the first switch, 3 after the
        // second, which adds 2 and keeps the 1. Swapping the topics in the loop would break these
        // values.
        const std::int64_t wanted = std::string(topic) == "YourMoveToggle" ? 3 : 1;
        player.WaitUntil(std::string(topic) + " taken by the server", [&] {
            const auto user = ServedToThePlayer(server, "/users?projection=standard");
            // The type is tested first because at() throws on a value that is not an object; such
            // a reply just makes the poll ask again.
            return user.is_object() && user.at("profile").at("subscribePN").as_int64() == wanted;
        });
    }
    player.Shot("topics");
    player.Back();
    player.WaitForScreen("SettingsScreen");
    player.Back();
    player.WaitForScreen("HomeScreen");

    player.Step("the wallet from the top bar");
    player.TapObject("WalletButton");
    player.WaitForScreen("WalletScreen");
    player.WaitForText("CURRENT WORTH: $5.00");
    player.TapObject("CashoutButton");
    player.Step("the cash-out's start");
    player.WaitForScreen("CashoutStartScreen");
    player.WaitForText("You can cash out your winnings now.");
    // The cash-out's steps reuse this object name, so the name alone does not tell which step a
    // tap would reach.
    player.TapObject("ContinueButton");
    player.Step("a fifth to charity");
    player.WaitForScreen("CashoutManageDonation");
    const Box slider = player.WaitForObject("Slider");
    // A box of no width fixes the tap's x at a fifth of the slider: with x 100 and w 300 it is
    // 160. A fifth of $5.00 is the $1.00 awaited next.
    player.Tap({slider.x + slider.w * 0.2f, slider.y, 0, slider.h});
    player.WaitForText("$1.00");
    player.TapObject("ContinueButton");
    player.Step("the payee");
    player.WaitForScreen("CashoutContactInfo");
    player.TapObject("Payee");
    player.Type("player@example.com");
    player.WaitForText("player@example.com");
    player.TapObject("ContinueButton");
    player.Step("the review");
    player.WaitForScreen("CashoutReview");
    player.WaitForText("20% to Local Charity");
    player.WaitForText("$4.00");
    player.WaitForText("CASH OUT NOW");
    player.TapObject("ContinueButton");
    player.Step("the cash-out done");
    player.WaitForScreen("CashoutFinished", 20s);
    player.WaitForText("You chose to give 20% to the charity");
    const auto cashouts = ServedToThePlayer(server, "/users/cashouts");
    ASSERT_TRUE(cashouts.is_array());
    // Exactly one record rules out a cash-out sent twice, and stopping here on an empty list keeps
    // at(0) from throwing.
    ASSERT_EQ(cashouts.as_array().size(), 1u) << json::serialize(cashouts);
    const auto& body = cashouts.at(0);
    EXPECT_EQ(body.at("charityPercent").as_int64(), 20);
    // Amounts are in cents: 20% of 500 is 100, and the remaining 400 goes to the player.
    EXPECT_EQ(body.at("desiredCharityAmount").as_int64(), 100);
    EXPECT_EQ(body.at("desiredPlayerAmount").as_int64(), 400);
    EXPECT_EQ(body.at("payee").as_string(), "player@example.com");
    player.WaitForText("DONE");
    player.TapObject("ContinueButton");
    player.Step("the wallet emptied");
    player.WaitForScreen("WalletScreen");
    player.WaitForText("CURRENT WORTH: $0.00");
    player.Back();
    player.WaitForScreen("HomeScreen");

    player.Step("log out from settings");
    player.TapObject("SettingsButton");
    player.WaitForScreen("SettingsScreen");
    player.TapObject("LogoutButton");
    player.Step("the log-out's question");
    player.WaitForText("Are you sure you want to log out?");
    // The condition is that the question is no longer on top, so the wait for the landing page
    // starts only after the dialog has gone.
    player.TapTextUntil("LOG OUT", "the question's end",
                        [&] { return !player.TextOnTop("Are you sure you want to log out?"); });
    player.Step("the landing page");
    player.WaitForScene("LandingPage", 30s);
    player.WaitForText("LOG IN");
    player.Shot("landing page");
    const auto user = ServedToThePlayer(server, "/users?projection=standard");
    ASSERT_TRUE(user.is_object());
    // Both shares have left the account: 500 - 100 - 400 = 0.
    EXPECT_EQ(user.at("account").as_int64(), 0);
    EXPECT_EQ(user.at("cashOut").at("totalDonations").as_int64(), 100);
    EXPECT_EQ(user.at("profile").at("subscribePN").as_int64(), 3);
    EXPECT_EQ(player.Quit(), 0) << player.Log();
    EXPECT_NE(FileText(served).find("POST /v1/users/session_finish -> 200"), std::string::npos) << FileText(served);
}

}  // namespace
