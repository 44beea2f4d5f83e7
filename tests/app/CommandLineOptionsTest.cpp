/*
 * Runs CommandLineOptions::Parse on argument lists without a program name and checks the parsed
 * fields, or the error text when the result is empty. The last test searches the usage text
 * instead.
 */
#include <gtest/gtest.h>

#include "app/CommandLineOptions.h"

using Quorvel::App::CommandLineOptions;

TEST(CommandLineOptionsTest, ParsesEveryOption) {
    std::string error;
    auto o = CommandLineOptions::Parse(
        {"--headless", "--run-for", "2.5", "--frames", "30", "--screenshot", "out.png", "--stack", "LOCAL",
         "--deeplink", "quorvel://x?code=1", "--push", "push.json", "--gallery"},
        error);
    // Stops the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(*o->runForSeconds, 2.5);
    EXPECT_EQ(*o->frames, 30);
    EXPECT_EQ(o->screenshotPath, "out.png");
    EXPECT_EQ(o->stack, "LOCAL");
    EXPECT_EQ(o->deepLink, "quorvel://x?code=1");
    EXPECT_EQ(o->pushFile, "push.json");
    EXPECT_TRUE(o->gallery);
    // Without its flag gallery is false, so the true above came from the flag.
    EXPECT_FALSE(CommandLineOptions::Parse({"--headless"}, error)->gallery);
    // Autoplay is parsed separately because it needs --template-match, as the rejected cases below
    // show.
    auto soak = CommandLineOptions::Parse({"--template-match", "live", "--autoplay", "90"}, error);
    ASSERT_TRUE(soak) << error;
    EXPECT_DOUBLE_EQ(*soak->autoplaySeconds, 90);
}

TEST(CommandLineOptionsTest, RejectsBadOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    };
    // Each case expects a fragment of the message, not all of it. "3x" shows that trailing
    // characters spoil a number, and "--stack --headless" that an option is not taken as a value.
    // "--autoplay 0" comes with --template-match so that only the number can be at fault.
    const Case cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--run-for"}, "needs a value"},
        {{"--run-for", "soon"}, "number of seconds"},
        {{"--run-for", "-1"}, "number of seconds"},
        {{"--frames", "0"}, "positive whole number"},
        {{"--frames", "3x"}, "positive whole number"},
        {{"--stack", "--headless"}, "needs a value"},
        {{"--push"}, "needs a value"},
        {{"--autoplay", "0", "--template-match", "live"}, "number of seconds"},
        {{"--autoplay", "60"}, "needs --template-match"},
        {{"--template-match", "live", "--match-game", "MagnetGame", "--autoplay", "60"}, "needs --template-match"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLineOptions::Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(CommandLineOptionsTest, TheUsageNamesEveryEnvironmentSettingTheClientReads) {
    const std::string usage = CommandLineOptions::Usage("quorvel");
    for (const char* name :
         {"QUORVEL_ASSETS", "QUORVEL_DATA_DIR", "QUORVEL_SERVER_HOST_URL", "QUORVEL_SAFE_AREA"}) {
        // The spaces around the name make it match whole: a longer name that merely starts with it
        // would not pass.
        EXPECT_NE(usage.find(std::string("  ") + name + " "), std::string::npos) << name;
    }
}
