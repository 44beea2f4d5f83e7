// The local server's mining game: the roles, the lanes a side may answer,
// where the coins of a round go (straight, or off the bat), who wins them,
// and the round state the record carries, as the client's fixture shapes it.

#include <gtest/gtest.h>

#include "tools/localserver/games/OmbrithRules.h"

using Quorvel::LocalServer::GameSetup;
using Quorvel::LocalServer::OmbrithRules;
using Quorvel::LocalServer::Seat;

namespace {

OmbrithRules Rules(std::map<std::string, std::string> options, std::uint32_t seed = 7) {
    GameSetup setup;
    setup.seed = seed;
    setup.playSessionType = "live";
    setup.options = std::move(options);
    return OmbrithRules(setup);
}

}  // namespace

TEST(OmbrithRules, TheRolesAlternateFromTheFirstAttacker) {
    for (const char* first : {"player", "bot"}) {
        SCOPED_TRACE(first);
        auto rules = Rules({{"firstAttacker", first}});
        const bool playerFirst = std::string(first) == "player";
        for (int round = 1; round <= 4; ++round) {
            const bool playerAttacks = (round % 2 == 1) == playerFirst;
            EXPECT_EQ(rules.IsAttacker(Seat::Player, round), playerAttacks) << round;
            EXPECT_EQ(rules.IsAttacker(Seat::Bot, round), !playerAttacks) << round;
            EXPECT_EQ(rules.PlayerState(Seat::Player, round).at("IsAttacker").as_bool(), playerAttacks);
        }
    }
}

TEST(OmbrithRules, OnlyTheBoardsLanesAreAnswers) {
    auto rules = Rules({});
    for (int lane : {0, -1, 5}) EXPECT_TRUE(rules.Refuse(Seat::Player, 1, lane)) << lane;
    for (int lane = 1; lane <= OmbrithRules::LANES; ++lane)
        EXPECT_FALSE(rules.Refuse(Seat::Bot, 1, lane)) << lane;
    auto forced = Rules({{"botLane", "3"}});
    EXPECT_EQ(forced.BotAnswer(1), 3);
}

// The attacker's lane drops; under the bat the coins bounce one lane its way.
// The net at the landing lane wins them; a net at the mined lane whose coins
// the bat knocked away is a tie; otherwise the attacker wins.
TEST(OmbrithRules, EachRoundsCoinsGoWhereTheyLand) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> options;
        int mined, netted;
        int winning;
        bool attackerWins, tie;
    } rows[] = {
        {"no bat, missed", {{"bat", "never"}}, 1, 3, 1, true, false},
        {"no bat, caught", {{"bat", "never"}}, 2, 2, 2, false, false},
        {"bat elsewhere", {{"bat", "always"}, {"batLane", "3"}}, 1, 1, 1, false, false},
        {"bounced right, missed",
         {{"bat", "always"}, {"batLane", "2"}, {"batDirection", "Right"}},
         2,
         4,
         3,
         true,
         false},
        {"bounced right, caught",
         {{"bat", "always"}, {"batLane", "2"}, {"batDirection", "Right"}},
         2,
         3,
         3,
         false,
         false},
        {"bounced left, tie",
         {{"bat", "always"}, {"batLane", "2"}, {"batDirection", "Left"}},
         2,
         2,
         1,
         false,
         true},
        {"lane 1 bounces right",
         {{"bat", "always"}, {"batLane", "1"}, {"batDirection", "Left"}},
         1,
         4,
         2,
         true,
         false},
        {"lane 4 bounces left",
         {{"bat", "always"}, {"batLane", "4"}, {"batDirection", "Right"}},
         4,
         1,
         3,
         true,
         false},
    };
    for (const auto& r : rows) {
        for (const char* first : {"player", "bot"}) {
            SCOPED_TRACE(testing::Message() << r.name << ", first attacker " << first);
            auto options = r.options;
            options["firstAttacker"] = first;
            auto rules = Rules(options);
            const bool playerAttacks = std::string(first) == "player";
            const int prize =
                static_cast<int>(rules.RoundAt(1)->lanes[static_cast<std::size_t>(r.mined - 1)]);
            const auto outcome =
                playerAttacks ? rules.Decide(1, r.mined, r.netted) : rules.Decide(1, r.netted, r.mined);
            const auto* round = rules.RoundAt(1);
            EXPECT_EQ(round->dropped, r.mined);
            EXPECT_EQ(round->winning, r.winning);
            EXPECT_EQ(round->tie, r.tie);
            const bool playerWins = !r.tie && r.attackerWins == playerAttacks;
            EXPECT_EQ(round->playerWins, playerWins);
            EXPECT_EQ(outcome.playerPoints, playerWins ? prize : 0);
            EXPECT_EQ(outcome.botPoints, !r.tie && !playerWins ? prize : 0);
            const auto result = rules.RoundResult(1);
            EXPECT_EQ(result.at("PlayerIsWinner").as_bool(), playerWins);
            EXPECT_EQ(result.at("IsTie").as_bool(), r.tie);
            // Only the dropped lane is filled again.
            const auto* next = rules.RoundAt(2);
            ASSERT_NE(next, nullptr);
            for (int k = 0; k < OmbrithRules::LANES; ++k) {
                if (k == r.mined - 1) continue;
                EXPECT_EQ(next->lanes[static_cast<std::size_t>(k)], round->lanes[static_cast<std::size_t>(k)])
                    << k;
            }
        }
    }
}

// The round state as the fixture of the client's records shapes it: the
// lanes' coins, and until the round is decided a null prize, a null dropped
// lane and no winning lane.
TEST(OmbrithRules, TheRoundStateCarriesTheLanesAndOnceDecidedTheDrop) {
    auto rules =
        Rules({{"bat", "always"}, {"batLane", "2"}, {"batDirection", "Right"}, {"firstAttacker", "player"}});
    auto open = rules.GameState(1);
    ASSERT_EQ(open.at("Lanes").as_array().size(), static_cast<std::size_t>(OmbrithRules::LANES));
    for (const auto& coins : open.at("Lanes").as_array()) {
        EXPECT_GE(coins.as_int64(), OmbrithRules::MIN_COINS);
        EXPECT_LE(coins.as_int64(), OmbrithRules::MAX_COINS);
    }
    EXPECT_TRUE(open.at("Prize").is_null());
    EXPECT_TRUE(open.at("DroppedLane").is_null());
    EXPECT_FALSE(open.contains("WinningLane"));
    EXPECT_EQ(open.at("DeflectionData").at("Lane").as_int64(), 2);
    EXPECT_EQ(open.at("DeflectionData").at("Direction").as_string(), "Right");
    const auto prize = open.at("Lanes").as_array()[1].as_int64();
    (void)rules.Decide(1, 2, 4);
    auto decided = rules.GameState(1);
    EXPECT_EQ(decided.at("DroppedLane").as_int64(), 2);
    EXPECT_EQ(decided.at("WinningLane").as_int64(), 3);
    EXPECT_EQ(decided.at("Prize").as_int64(), prize);
    EXPECT_TRUE(rules.RoundResult(2).empty()) << "the next round is not decided";
    EXPECT_EQ(rules.Interaction(Seat::Player, 1, 2).at("Value").as_int64(), 2);

    auto noBat = Rules({{"bat", "never"}});
    EXPECT_TRUE(noBat.GameState(1).at("DeflectionData").is_null());

    // A client's fault test may have the dropped lane absent, 0 or null.
    struct Form {
        const char* option;
        int kind;  // 0 absent, 1 zero, 2 null
    } forms[] = {{"absent", 0}, {"zero", 1}, {"null", 2}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.option);
        auto faulty = Rules({{"droppedLane", f.option}});
        (void)faulty.Decide(1, 1, 2);
        auto state = faulty.GameState(1);
        EXPECT_EQ(state.contains("DroppedLane"), f.kind != 0);
        if (f.kind == 1) EXPECT_EQ(state.at("DroppedLane").as_int64(), 0);
        if (f.kind == 2) EXPECT_TRUE(state.at("DroppedLane").is_null());
        EXPECT_TRUE(state.contains("WinningLane"));
    }
}

// Without an option the bat never comes in the first round and comes in
// about one round in three after it; the same seed draws the same rounds.
TEST(OmbrithRules, TheBatComesInSomeRoundsByTheSeed) {
    auto batRounds = [](std::uint32_t seed) {
        auto rules = Rules({{"rounds", "100"}}, seed);
        std::vector<int> rounds;
        for (int round = 1; round <= 60; ++round) {
            if (rules.RoundAt(round)->bat) {
                const int lane = rules.RoundAt(round)->bat->lane;
                EXPECT_GE(lane, 1);
                EXPECT_LE(lane, OmbrithRules::LANES);
                rounds.push_back(round);
            }
            (void)rules.Decide(round, 1, 2);
        }
        return rounds;
    };
    const auto rounds = batRounds(7);
    EXPECT_TRUE(rounds.empty() || rounds.front() > 1);
    EXPECT_GT(rounds.size(), 8u);
    EXPECT_LT(rounds.size(), 35u);
    EXPECT_EQ(batRounds(7), rounds);
    auto never = Rules({{"bat", "never"}, {"rounds", "100"}});
    for (int round = 1; round <= 20; ++round) {
        EXPECT_FALSE(never.RoundAt(round)->bat) << round;
        (void)never.Decide(round, 1, 2);
    }
}

TEST(OmbrithRules, TheMatchEndsAfterItsRounds) {
    auto rules = Rules({{"rounds", "2"}, {"winningScore", "1000"}});
    EXPECT_EQ(rules.WinningScore(), 1000);
    EXPECT_FALSE(rules.Decide(1, 1, 2).over);
    EXPECT_TRUE(rules.Decide(2, 1, 2).over);
    EXPECT_EQ(Rules({}).WinningScore(), OmbrithRules::WINNING_SCORE);
}
