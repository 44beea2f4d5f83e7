/*
 * Checks the screen's size, safe area and sleep setting without a video device. Insets come from
 * an environment variable or from a simulated override, and the safe area is what remains of the
 * screen after they are subtracted. Each test starts its own TestHost, which puts the defaults
 * back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/system/Screen.h"

using namespace Engine;

TEST(Screen, HeadlessDefaultsArePortraitAndFullySafe) {
    TestHost host;
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
    Screen::SetSleepTimeout(Screen::NeverSleep);  // no video: remembered only
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
}

TEST(Screen, InsetsParseFromTopBottomLeftRight) {
    // A null result marks text that must be refused as a whole: a wrong number of fields, an empty
    // field, a negative or non-finite number, or trailing letters. Blanks around a number are
    // accepted.
    struct Case {
        const char* text;
        std::optional<ScreenInsets> expected;
    } cases[] = {
        {"10,20,30,40", ScreenInsets{10, 20, 30, 40}},
        {" 88 , 34.5 ,0, 0 ", ScreenInsets{88, 34.5f, 0, 0}},
        {"0,0,0,0", ScreenInsets{}},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,,3,4", std::nullopt},
        {"-1,2,3,4", std::nullopt},
        {"a,2,3,4", std::nullopt},
        {"1px,2,3,4", std::nullopt},
        {"inf,2,3,4", std::nullopt},
        {"nan,2,3,4", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Screen::ParseInsets(c.text), c.expected) << c.text;
}

TEST(Screen, SafeAreaFollowsTheEnvironmentAndSimulatedInsets) {
    // For the insets set next, the width is 1080 - 10 - 20 = 1050 and the height 1920 - 100 - 50 =
    // 1770.
    TestHost host;
    ::setenv("QUORVEL_SAFE_AREA", "100,50,10,20", 1);
    // Origin bottom-left: x from the left inset, y from the bottom one.
    EXPECT_EQ(Screen::SafeArea(), Rect(10, 50, 1050, 1770));

    Screen::SetSimulatedInsets(0, 0, 0, 0);  // the call wins over the variable
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    // Gives control back to the variable; otherwise the bad value below would never be read.
    Screen::ClearSimulatedInsets();

    Log::SetEchoToStderr(false);
    int warnings = 0;
    auto sub = Log::AddListener([&](const LogEntry& e) { warnings += e.level == LogLevel::Warning; });
    ::setenv("QUORVEL_SAFE_AREA", "garbage", 1);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    EXPECT_EQ(warnings, 1);  // said once, not every frame
    Log::SetEchoToStderr(true);
    ::unsetenv("QUORVEL_SAFE_AREA");

    Screen::SetSize(800, 600);
    // Left and right add up to 1000 on a width of 800, and the top alone exceeds the height of
    // 600. Both sizes must stop at 0 instead of turning negative.
    Screen::SetSimulatedInsets(700, 0, 500, 500);  // more than the screen
    EXPECT_EQ(Screen::SafeArea().width, 0);
    EXPECT_EQ(Screen::SafeArea().height, 0);
}

TEST(Screen, ANewRunStartsFromTheDefaults) {
    {
        TestHost host;
        Screen::SetSize(640, 480);
        Screen::SetSimulatedInsets(1, 2, 3, 4);
        Screen::SetSleepTimeout(Screen::NeverSleep);
    }
    // The first host is gone by now, so none of its size, insets or sleep setting may carry over.
    TestHost host;
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
}
