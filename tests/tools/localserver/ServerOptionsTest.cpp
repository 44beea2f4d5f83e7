/*
 * Checks how the local server's command line is turned into settings. Each test hands
 * ServerOptions::Parse a list of separate argument strings and an error string; a result that
 * tests false means the list was refused, and the error text then says why. Accepted lists are
 * checked through the fields of the returned options, refused ones through a fragment of the error
 * text. No state passes between calls, so an option left out has its default even after an earlier
 * call set it.
 */
#include <gtest/gtest.h>

#include "tools/localserver/ServerOptions.h"

using Quorvel::LocalServer::ServerOptions;

// An empty list is a valid command line, so the server can start with no arguments at all.
TEST(ServerOptionsTest, DefaultsServeTheSeedOnAFreePortUnderV1) {
    std::string error;
    auto o = ServerOptions::Parse({}, error);
    // The assertion stops the test before o is dereferenced and prints the parser's own message as
    // the reason.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 0);
    EXPECT_EQ(o->apiVersion, "/v1");
    EXPECT_EQ(o->dataDir, ServerOptions::DefaultDataDir());
    EXPECT_FALSE(o->noSession);
    EXPECT_FALSE(o->newPlayer);
    EXPECT_FALSE(o->token);
    EXPECT_TRUE(o->failures.empty());
    EXPECT_EQ(o->stack, "PRODUCTION");
    // The answer follows from the stack: PRODUCTION leaves the developer routes off, and --stack
    // LOCAL is enough to turn them on.
    EXPECT_FALSE(o->DeveloperRoutesAnswered());
    auto local = ServerOptions::Parse({"--stack", "LOCAL"}, error);
    ASSERT_TRUE(local) << error;
    EXPECT_TRUE(local->DeveloperRoutesAnswered());
}

// An option with a value takes it from the next argument, while --no-session and --new-player
// stand alone and take none.
TEST(ServerOptionsTest, ParsesEveryOption) {
    std::string error;
    auto o = ServerOptions::Parse({"--port",
                                   "8123",
                                   "--data",
                                   "/tmp/w",
                                   "--api-version",
                                   "/v2",
                                   "--token",
                                   "t",
                                   "--no-session",
                                   "--new-player",
                                   "--client-min-version",
                                   "1.2",
                                   "--server-version",
                                   "3.4.5.6",
                                   "--fail",
                                   "/startup=0",
                                   "--fail",
                                   "/users=503,2",
                                   "--delay",
                                   "/users=250",
                                   "--delay-reply",
                                   "/games/g/event=3000,2",
                                   "--round-timer",
                                   "1500,700",
                                   "--malformed-record",
                                   "null-player",
                                   "--game-seed",
                                   "99",
                                   "--bot-skips",
                                   "2,5",
                                   "--game-option",
                                   "AutoProgression=2"},
                                  error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->port, 8123);
    EXPECT_EQ(o->dataDir, "/tmp/w");
    EXPECT_EQ(o->apiVersion, "/v2");
    EXPECT_EQ(o->token, "t");
    EXPECT_TRUE(o->noSession);
    EXPECT_TRUE(o->newPlayer);
    EXPECT_EQ(o->clientMinVersion, "1.2");
    EXPECT_EQ(o->serverVersion, "3.4.5.6");
    // Repeated --fail options add up in command-line order. "/users=503,2" splits into path
    // "/users", status 503 and count 2; "/startup=0" has no comma part, so its count stays unset
    // rather than becoming 0.
    ASSERT_EQ(o->failures.size(), 2u);
    EXPECT_EQ(o->failures[0].path, "/startup");
    EXPECT_EQ(o->failures[0].status, 0);
    EXPECT_FALSE(o->failures[0].count);
    EXPECT_EQ(o->failures[1].status, 503);
    EXPECT_EQ(o->failures[1].count, 2);
    // --delay and --delay-reply fill one shared list, and afterHandling tells the second kind
    // apart. "/games/g/event=3000,2" becomes 3000 milliseconds with a count of 2.
    ASSERT_EQ(o->delays.size(), 2u);
    EXPECT_EQ(o->delays[0].milliseconds, 250);
    EXPECT_FALSE(o->delays[0].count);
    EXPECT_TRUE(o->delays[1].afterHandling);
    EXPECT_EQ(o->delays[1].milliseconds, 3000);
    EXPECT_EQ(o->delays[1].count, 2);
    // The first number sets the round timer and the second the alert timer; the second may be left
    // out, as the lone 4000 below shows.
    EXPECT_EQ(o->roundTimerMs, 1500);
    EXPECT_EQ(o->alertTimerMs, 700);
    EXPECT_EQ(o->malformedRecord, "null-player");
    EXPECT_EQ(o->gameSeed, 99u);
    EXPECT_EQ(o->botSkipsRounds, (std::vector<int>{2, 5}));
    ASSERT_EQ(o->gameOptions.size(), 1u);
    // The text is split into name and value at the equals sign, and the value stays a string: "2",
    // not the number 2.
    EXPECT_EQ(o->gameOptions[0], (std::pair<std::string, std::string>{"AutoProgression", "2"}));
    auto defaults = ServerOptions::Parse({"--round-timer", "4000"}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->roundTimerMs, 4000);
    EXPECT_EQ(defaults->alertTimerMs, 5000) << "the alert keeps its default";
    EXPECT_EQ(defaults->malformedRecord, "");
}

TEST(ServerOptionsTest, ParsesTheIdentityDoublesOptions) {
    std::string error;
    auto o = ServerOptions::Parse({"--sms-code", "123456", "--access-token-seconds", "90"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->smsCode, "123456");
    EXPECT_EQ(o->accessTokenSeconds, 90);
    auto defaults = ServerOptions::Parse({}, error);
    ASSERT_TRUE(defaults) << error;
    // With no option the code is unset, unlike the token lifetime, which has a default number.
    EXPECT_FALSE(defaults->smsCode);
    EXPECT_EQ(defaults->accessTokenSeconds, 3600);
}

// Every row must be refused, and for the expected reason: the fragment is looked up in the error
// text so that a refusal for some other cause fails the test.
TEST(ServerOptionsTest, RejectsBadOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string errorPart;
    };
    // Many rows are near misses of accepted values. "local" fails because the stack name is
    // case-sensitive, 70000 is above 65535, the highest port, and "80x" shows that a leading
    // number is not enough. "/startup=503," fails because a comma must be followed by a count, and
    // a count of 0 is refused too. A client version needs two to four numeric parts, so "1" and
    // "1.2.3.4.5" both fail.
    const Case cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--stack", "local"}, "--stack"},
        {{"--stack"}, "needs a value"},
        {{"--port"}, "needs a value"},
        {{"--port", "70000"}, "port number"},
        {{"--port", "80x"}, "port number"},
        {{"--fail", "startup=503"}, "PATH=..."},
        {{"--fail", "/startup"}, "PATH=..."},
        {{"--fail", "/startup=200"}, "STATUS"},
        {{"--fail", "/startup=abc"}, "STATUS"},
        {{"--fail", "/startup=503,0"}, "COUNT"},
        {{"--fail", "/startup=503,"}, "COUNT"},
        {{"--delay", "/startup=-5"}, "milliseconds"},
        {{"--delay", "/startup=5,0"}, "COUNT"},
        {{"--round-timer", "0"}, "--round-timer"},
        {{"--round-timer", "100,x"}, "--round-timer"},
        {{"--malformed-record", "partial"}, "--malformed-record"},
        {{"--game-seed", "0"}, "--game-seed"},
        {{"--bot-skips", "1,,2"}, "--bot-skips"},
        {{"--bot-skips", "x"}, "--bot-skips"},
        {{"--game-option", "=2"}, "NAME=VALUE"},
        {{"--game-option", "seed"}, "NAME=VALUE"},
        {{"--sms-code", "12a4"}, "--sms-code"},
        {{"--sms-code", ""}, "--sms-code"},
        {{"--access-token-seconds", "0"}, "--access-token-seconds"},
        {{"--delay", "/startup"}, "PATH=..."},
        {{"--client-min-version", "1"}, "version"},
        {{"--client-min-version", "1.2.3.4.5"}, "version"},
        {{"--client-min-version", "1.x"}, "version"},
        {{"--api-version", "v1"}, "prefix"},
        {{"--api-version", "/v1/"}, "prefix"},
        {{"--token", ""}, "needs a value"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row keeps the message of an earlier row from satisfying this
        // one.
        std::string error;
        EXPECT_FALSE(ServerOptions::Parse(c.args, error)) << c.args[0];
        // Only a fragment is compared, so the rest of a message may be reworded. The failure text
        // uses args[0], so a row needs at least one argument.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.args[0] << ": " << error;
    }
}
