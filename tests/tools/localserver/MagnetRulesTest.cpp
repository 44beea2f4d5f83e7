// The local server's magnet game: its rules on their own (charges once each,
// the prize to the higher charge, nobody's on a tie, first to 10, the end
// when the charges run out), and its record over HTTP, which has every key
// of the client's magnet fixture.

#include <gtest/gtest.h>

#include <vector>
#include <httplib.h>

#include <boost/json.hpp>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/LocalServerProcess.h"
#include "tools/localserver/games/MagnetRules.h"

using Quorvel::LocalServer::GameSetup;
using Quorvel::LocalServer::MagnetRules;
using Quorvel::LocalServer::MakeGameRules;
using Quorvel::LocalServer::Seat;
using Quorvel::TestSupport::LocalServerProcess;

namespace {

// Keeps the order of the Buttons array, so comparing the result with a plain vector also checks
// that the charges are listed in ascending order. A missing key makes at() throw, which fails the
// calling test.
std::vector<int> ActiveCharges(const boost::json::object& state) {
    std::vector<int> out;
    for (const auto& b : state.at("Buttons").as_array())
        if (b.at("IsActive").as_bool()) out.push_back(static_cast<int>(b.at("Value").as_int64()));
    return out;
}

// Options stay empty, so a test sees the default rules unless it adds its own setting to the
// returned setup. The fixed seed is what makes the expected values repeatable.
GameSetup Seeded(std::uint32_t seed) {
    GameSetup setup;
    setup.seed = seed;
    setup.playSessionType = "live";
    return setup;
}

}  // namespace

TEST(MagnetRules, EachRoundHasASeededPrizeOfTwoToFiveTokens) {
    std::set<int> seen;
    for (std::uint32_t seed : {1u, 7u, 99u, 12345u, 4000000000u}) {
        // Two separate instances from one seed are compared round by round, so a prize drawn from
        // anything but the seed and the round would show up as a difference.
        MagnetRules a(Seeded(seed)), b(Seeded(seed));
        for (int round = 1; round <= MagnetRules::CHARGES; ++round) {
            EXPECT_GE(a.Prize(round), 2);
            EXPECT_LE(a.Prize(round), 5);
            EXPECT_EQ(a.Prize(round), b.Prize(round)) << "the same seed gives the same prizes";
            EXPECT_EQ(a.GameState(round).at("Prize").as_int64(), a.Prize(round));
            seen.insert(a.Prize(round));
        }
    }
    // The bounds checked above allow just 2, 3, 4 and 5, so a set of four values means each one
    // came up. The set gathers over all five seeds, and changing the seeds could leave a value
    // out.
    EXPECT_EQ(seen.size(), 4u) << "every prize from 2 to 5 comes up";
    EXPECT_EQ(MakeGameRules("MagnetGame", Seeded(7))->Type(), "MagnetGame");
    EXPECT_EQ(MakeGameRules("MagnetGame", Seeded(7))->WinningScore(), 10);
}

TEST(MagnetRules, TheHigherChargeTakesThePrizeATieGivesItToNobodyAndEachChargeGoesOnce) {
    MagnetRules rules(Seeded(7));
    EXPECT_EQ(ActiveCharges(rules.PlayerState(Seat::Player, 1)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The charges run from 1 to 7, so these are the values just outside each end and a negative
    // one.
    for (int bad : {0, 8, -1}) EXPECT_TRUE(rules.Refuse(Seat::Player, 1, bad)) << bad;
    struct Round {
        int player, bot;
        bool tie, won;
    } rounds[] = {{3, 5, false, false}, {6, 2, false, true}, {4, 4, true, false}};
    int round = 0;
    for (const auto& r : rounds) {
        ++round;
        SCOPED_TRACE(round);
        EXPECT_TRUE(rules.RoundResult(round).empty()) << "nothing until decided";
        ASSERT_FALSE(rules.Refuse(Seat::Player, round, r.player));
        // Both answers are recorded before Decide, since Answered is what spends a charge and the
        // later checks on the remaining charges rest on it.
        rules.Answered(Seat::Player, round, r.player);
        rules.Answered(Seat::Bot, round, r.bot);
        const auto outcome = rules.Decide(round, r.player, r.bot);
        const int prize = rules.Prize(round);
        EXPECT_EQ(outcome.playerPoints, r.won ? prize : 0);
        EXPECT_EQ(outcome.botPoints, !r.won && !r.tie ? prize : 0);
        // Each side wins at most one of these three rounds, so neither can hold more than 5
        // tokens, short of the 10 needed.
        EXPECT_FALSE(outcome.over);
        const auto result = rules.RoundResult(round);
        EXPECT_EQ(result.at("IsTie").as_bool(), r.tie);
        EXPECT_EQ(result.at("PlayerIsWinner").as_bool(), r.won);
        // Asked for the following round, because the charge counts as spent from then on.
        EXPECT_TRUE(rules.Refuse(Seat::Player, round + 1, r.player)) << "a played charge is gone";
        EXPECT_EQ(rules.Interaction(Seat::Player, round, r.player).at("Button").as_int64(), r.player);
    }
    // The player spent 3, 6 and 4 and the bot 5, 2 and 4, so each has four of its seven charges
    // left, including in the tied round where nobody scored.
    EXPECT_EQ(ActiveCharges(rules.PlayerState(Seat::Player, 4)), (std::vector<int>{1, 2, 5, 7}));
    EXPECT_EQ(ActiveCharges(rules.PlayerState(Seat::Bot, 4)), (std::vector<int>{1, 3, 6, 7}));
    // Round 2 was answered with only the 3 spent. The 6 played in that round and the 4 played
    // after it must still show, although the live state has lost both.
    EXPECT_EQ(ActiveCharges(rules.WatchedPlayerState(Seat::Player, 2)), (std::vector<int>{1, 2, 4, 5, 6, 7}))
        << "a replay's round shows the charges it was answered from";
}

TEST(MagnetRules, ASettingLowersTheWinningScore) {
    // A number may also raise the score above the default, as 35 does. Zero and text that is not a
    // number fall back to WINNING_SCORE.
    for (const auto& [setting, score] : std::vector<std::pair<std::string, int>>{
             {"4", 4}, {"35", 35}, {"0", MagnetRules::WINNING_SCORE}, {"x", MagnetRules::WINNING_SCORE}}) {
        GameSetup setup = Seeded(7);
        setup.options["magnet-winning-score"] = setting;
        EXPECT_EQ(MagnetRules(setup).WinningScore(), score) << setting;
    }
}

TEST(MagnetRules, TheMatchEndsWhenTheChargesRunOut) {
    MagnetRules rules(Seeded(3));
    for (int round = 1; round <= MagnetRules::CHARGES; ++round) {
        // The bot's choice is taken and checked before its answer is recorded, because recording
        // it removes the charge that Refuse looks for.
        const int bot = rules.BotAnswer(round);
        EXPECT_FALSE(rules.Refuse(Seat::Bot, round, bot)) << "the bot plays what it has";
        // The round number doubles as the player's charge, which spends 1 to 7 once each without
        // tracking what is left.
        rules.Answered(Seat::Player, round, round);
        rules.Answered(Seat::Bot, round, bot);
        EXPECT_EQ(rules.Decide(round, round, bot).over, round == MagnetRules::CHARGES) << round;
    }
    // Round 8 is one past the last, so its state reflects all seven answers.
    EXPECT_TRUE(ActiveCharges(rules.PlayerState(Seat::Bot, 8)).empty()) << "the bot played every charge once";
}

namespace {

// Every key path of `want` (objects by key ignoring case, arrays by their
// first element) that `got` lacks.
void MissingKeys(const boost::json::value& want, const boost::json::value& got, const std::string& path,
                 std::vector<std::string>& missing) {
    // Only the presence of keys is compared. Two plain values that differ, or an extra key in
    // `got`, pass unnoticed.
    if (want.is_object()) {
        if (!got.is_object()) {
            // A null where the fixture has an object is accepted, and nothing below it is
            // reported.
            if (!got.is_null()) missing.push_back(path + " (not an object)");
            return;
        }
        for (const auto& [key, value] : want.as_object()) {
            const boost::json::value* found = nullptr;
            for (const auto& [k, v] : got.as_object()) {
                // The sizes are compared first because this form of std::equal reads as many
                // characters from `key` as `k` has.
                if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
                        return std::tolower(a) == std::tolower(b);
                    }))
                    found = &v;
            }
            if (!found) {
                // Only the topmost missing key is listed, not its children: {"a":{"b":1}} against
                // {} adds just ".a". The path keeps the fixture's spelling, which the suffix
                // filter in the test below depends on.
                missing.push_back(path + "." + std::string(key));
                continue;
            }
            MissingKeys(value, *found, path + "." + std::string(key), missing);
        }
    } else if (want.is_array() && !want.as_array().empty() && got.is_array() && !got.as_array().empty()) {
        // One element stands for the whole array, so an empty array on either side leaves the
        // element's shape unchecked.
        MissingKeys(want.as_array().front(), got.as_array().front(), path + "[0]", missing);
    }
}

}  // namespace

TEST(MagnetRules, TheServersRecordHasTheShapeOfTheClientsMagnetFixture) {
    std::ifstream file(std::string(QUORVEL_SOURCE_DIR) +
                       "/tests/src/Shared/Networking/GameRecords/fixtures/live_magnet.json");
    std::stringstream text;
    text << file.rdbuf();
    // The fixture is unwrapped from its outer "data" just as `body` unwraps a response, so both
    // are compared from the same level.
    const auto fixture = boost::json::parse(text.str()).at("data");

    LocalServerProcess server;
    httplib::Client client(server.Host());
    client.set_read_timeout(5);
    const httplib::Headers auth{{"Authorization", "Bearer " + LocalServerProcess::SeedToken()}};
    const std::string v1 = LocalServerProcess::ApiVersion();
    // Dereferences the result, so check that the request succeeded before calling it.
    auto body = [](const httplib::Result& r) { return boost::json::parse(r->body).at("data"); };
    auto matched = client.Post(v1 + "/games/request_match", auth,
                               R"({"type":"live","gameType":"MagnetGame"})", "application/json");
    ASSERT_TRUE(matched && matched->status == 200);
    std::string id;
    const auto data = body(matched);
    // The reply lists the user's sessions, and the one whose id equals sessionId holds the game's
    // id.
    for (const auto& s : data.at("user").at("sessions").as_array())
        if (s.at("id") == data.at("sessionId")) id = std::string(s.at("game").as_string());
    ASSERT_FALSE(id.empty());
    const std::string game = v1 + "/games/" + id;
    // The order matters: round 1 is started, the player answers with charge 4, and the reads that
    // follow let the bot answer, which moves the record on to round 2.
    client.Post(game + "/event", auth, R"({"event":{"type":"beginRoundTimer","data":{"round":1}}})",
                "application/json");
    client.Post(game + "/answer", auth, R"({"answer":{"round":1,"data":4}})", "application/json");
    client.Get(game, auth);  // the bot answers on this read
    auto read = client.Get(game, auth);
    ASSERT_TRUE(read && read->status == 200);
    const auto record = body(read);
    EXPECT_EQ(record.at("type").as_string(), "MagnetGame");
    EXPECT_EQ(record.at("data").at("GameStatus").at("RoundNumber").as_int64(), 2);
    EXPECT_EQ(record.at("data").at("GameStatus").at("WinningScore").as_int64(), 10);
    // Seven charges less the 4 just played.
    EXPECT_EQ(
        ActiveCharges(record.at("data").at("Player").at("CurrentRoundData").at("PlayerState").as_object())
            .size(),
        6u);
    std::vector<std::string> missing;
    MissingKeys(fixture, record, "data", missing);
    // What the shared frame leaves out: the sides' names (the client takes
    // them from the play session), an answer not yet given in the round under
    // way, and the end's fields before the end.
    std::erase_if(missing, [](const std::string& p) {
        // Matching on the end of the path covers both sides of the game. An interaction that is
        // present but lacks an inner key has a longer path and is still reported.
        return p.ends_with(".username") || p.ends_with(".currentRoundData.interaction") ||
               p.ends_with(".hasWinner") || p.ends_with(".winStatus");
    });
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
