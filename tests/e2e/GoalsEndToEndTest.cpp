// End to end: the real `quorvel` binary in a real window against the real
// `quorvel-localserver`, clicked through the X server's own mouse
// (xdotool): the goals screen reached from the home screen's bottom bar, a
// finished box claimed there, opened and its prize revealed; the prize
// wheel spun from the goals screen's suggested action; back home, the
// first week's daily prize claimed. What the server then holds is read
// from it. With QUORVEL_TEST_PNG_DIR set, a picture of each screen is kept.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>

#include "support/ControlledWindow.h"
#include "support/EndToEnd.h"
#include "support/LocalServerProcess.h"

using Quorvel::TestSupport::ControlledWindow;
using Quorvel::TestSupport::GoalStateIn;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
using Quorvel::TestSupport::ScratchDir;
using Quorvel::TestSupport::SeedCopy;
using Quorvel::TestSupport::ServedToThePlayer;
using Quorvel::TestSupport::SuggestDailyPrizeAndSpin;
using namespace std::chrono_literals;

namespace json = boost::json;

// Skipped without an X display or xdotool; on an X display of its own.
using GoalsEndToEndTest = Quorvel::TestSupport::RealWindowTest;

TEST_F(GoalsEndToEndTest, AGoalClaimedOnTheGoalsScreenTheWheelSpunAndTheDailyPrizeClaimed) {
    const ScratchDir dir("e2e-goals");
    LocalServerOptions options;
    options.dataDir = SeedCopy(dir / "server", SuggestDailyPrizeAndSpin);
    options.extraArgs = {"--week1", "1,0,0,0,0,0,0,0"};
    LocalServerProcess server(options);
    std::filesystem::create_directories(dir / "client");
    ControlledWindow window(dir / "client", server.Host(), {"--run-for", "150"});

    window.WaitForScreen("HomeScreen", 60s);
    window.WaitForText("$5.00");
    window.ClickTextUntil("Goals", "the goals screen", [&] { return window.Screen() == "ArcadeScreen"; });
    window.WaitForText("TAP TO CLAIM");
    window.Shot("goals");

    // The first finished card from the top is the training box (21, $0.25).
    window.ClickTextUntil("TAP TO CLAIM", "the reveal",
                          [&] { return window.TextOnTop("TAP TO OPEN").has_value(); });
    window.Shot("reveal-box");
    window.ClickTextUntil("CONTINUE", "the box opened",
                          [&] { return window.TextOnTop("WORTH $0.25!").has_value(); });
    window.Shot("reveal-prize");
    window.ClickTextUntil("CONTINUE", "the reveal's end", [&] { return !window.TextOnTop("WORTH $0.25!"); });
    window.WaitForText("$5.25", 15s);
    const auto trackers = ServedToThePlayer(server, "/users/progress_trackers");
    ASSERT_TRUE(trackers.is_object());
    EXPECT_EQ(GoalStateIn(trackers, 21), "Claimed");
    EXPECT_EQ(trackers.at("account").as_int64(), 525);

    window.ClickTextUntil("Free Spin", "the spin help",
                          [&] { return window.TextOnTop("Basic Spins").has_value(); });
    window.Shot("spin-help");
    window.ClickTextUntil("USE A SPIN!", "the wheel", [&] { return window.Screen() == "AwardTokensScreen"; });
    window.WaitForText("3 LEFT");
    window.Shot("wheel");
    window.ClickObject("Start Button");
    window.WaitUntil("the wheel to land on its prize",
                     [&] { return window.Screen() != "AwardTokensScreen"; });
    window.WaitForText("$5.45", 15s);

    window.ClickTextUntil("Home", "the home screen", [&] { return window.Screen() == "HomeScreen"; });
    window.ClickTextUntil("Daily Prize", "the daily prize",
                          [&] { return window.Screen() == "DailyPrizeScreen"; });
    window.WaitForText("READY!");
    window.Shot("daily-prize");
    window.ClickTextUntil("CLAIM TODAY'S PRIZE!", "the claim",
                          [&] { return window.TextOnTop("You claimed today's prize!").has_value(); });
    window.Shot("daily-prize-claimed");
    window.ClickTextUntil("CONTINUE", "the home screen", [&] { return window.Screen() == "HomeScreen"; });
    window.WaitForText("$5.55", 15s);

    const auto user = ServedToThePlayer(server, "/users?projection=standard");
    ASSERT_TRUE(user.is_object());
    EXPECT_EQ(user.at("account").as_int64(), 555) << "25 for the box, 20 from the wheel, 10 for day one";
    EXPECT_EQ(user.at("profile").at("week1Prizes").at("status").at(0).as_string(), "Claimed");
    const std::string log = window.Log();
    EXPECT_EQ(log.find("Unhandled error"), std::string::npos) << log;
}
