// End to end: the real `quorvel` binary in a real window against the real
// `quorvel-localserver`, clicked and typed through the X server's own mouse
// and keyboard (xdotool): from the home screen's top bar to the wallet, and
// through the cash-out wizard (start, a share to charity chosen on the
// slider, the payee typed, the review, done, left with the back key). The server receives exactly
// the share the review showed. With QUORVEL_TEST_PNG_DIR set, a picture of
// each screen is kept.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ControlledWindow.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ControlledWindow;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::ServedToThePlayer;
using Quorvel::TestSupport::WindowBox;
using namespace std::chrono_literals;

namespace json = boost::json;

// Skipped without an X display or xdotool; on an X display of its own.
using CashoutEndToEndTest = Quorvel::TestSupport::RealWindowTest;

namespace {

// The whole number at the start of the first text on top that contains `tail`.
int NumberBefore(ControlledWindow& window, const std::string& tail) {
    for (const auto& t : window.TextsOnTop())
        if (auto at = t.find(tail); at != std::string::npos) return std::atoi(t.c_str());
    return -1;
}

}  // namespace

TEST_F(CashoutEndToEndTest, TheWalletsCashOutSendsTheShareTheReviewShowed) {
    const ScratchDir dir("e2e-cashout");
    LocalServerProcess server;  // the seeded player holds $5.00
    std::filesystem::create_directories(dir / "client");
    ControlledWindow window(dir / "client", server.Host(), {"--run-for", "120"});

    window.WaitForScreen("HomeScreen", 60s);
    window.WaitForText("$5.00");
    window.ClickTextUntil("Wallet", "the wallet", [&] { return window.Screen() == "WalletScreen"; });
    window.WaitForText("CURRENT WORTH: $5.00");
    window.Shot("wallet");
    window.ClickObject("CashoutButton");
    window.WaitForScreen("CashoutStartScreen");
    window.WaitForText("You can cash out your winnings now.");
    window.Shot("cashout-start");
    window.ClickObject("ContinueButton");

    window.WaitForScreen("CashoutManageDonation");
    window.WaitForText("Choose your donation");
    // About a third of the way along the slider.
    WindowBox slider;
    window.WaitUntil("the slider", [&] {
        auto box = window.Object("Slider");
        if (box) slider = *box;
        return box.has_value();
    });
    window.Click(slider, 0.33f, 0.5f);
    window.WaitUntil("the donation to move off the minimum", [&] { return !window.TextOnTop("$0.25"); });
    window.Shot("cashout-donation");
    window.ClickObject("ContinueButton");

    window.WaitForScreen("CashoutContactInfo");
    window.ClickObject("Payee");
    window.Type("player@example.com");
    window.WaitForText("player@example.com");
    window.Shot("cashout-contact");
    window.ClickObject("ContinueButton");

    window.WaitForScreen("CashoutReview");
    window.WaitForText("to Local Charity");
    window.WaitForText("CASH OUT NOW");
    const int percent = NumberBefore(window, "% to Local Charity");
    ASSERT_GT(percent, 5);
    ASSERT_LT(percent, 100);
    window.Shot("cashout-review");
    window.ClickObject("ContinueButton");

    window.WaitForScreen("CashoutFinished", 20s);
    window.WaitForText("You chose to give " + std::to_string(percent) + "% to the charity");
    window.Shot("cashout-done");
    const auto cashouts = ServedToThePlayer(server, "/users/cashouts");
    ASSERT_TRUE(cashouts.is_array());
    ASSERT_EQ(cashouts.as_array().size(), 1u) << json::serialize(cashouts);
    const auto& body = cashouts.at(0);
    // Whole cents of the chosen percent go to charity, the rest to the payee.
    EXPECT_EQ(body.at("charityPercent").as_int64(), percent);
    EXPECT_EQ(body.at("desiredCharityAmount").as_int64(), 500 * percent / 100);
    EXPECT_EQ(body.at("desiredPlayerAmount").as_int64(), 500 - 500 * percent / 100);
    EXPECT_EQ(body.at("payee").as_string(), "player@example.com");

    // The back key on the done step closes the wizard as DONE does (pressed
    // again while the step is still coming in and takes no key).
    for (int press = 0; press < 3 && window.Screen() != "WalletScreen"; ++press) {
        window.Key("Escape");
        Quorvel::TestSupport::WaitFor([&] { return window.Screen() == "WalletScreen"; }, 2s);
    }
    window.WaitForScreen("WalletScreen");
    window.WaitForText("CURRENT WORTH: $0.00");
    const auto user = ServedToThePlayer(server, "/users?projection=standard");
    ASSERT_TRUE(user.is_object());
    EXPECT_EQ(user.at("account").as_int64(), 0);
    EXPECT_EQ(user.at("cashOut").at("totalDonations").as_int64(), 500 * percent / 100);
    const std::string log = window.Log();
    EXPECT_EQ(log.find("Unhandled error"), std::string::npos) << log;
}
