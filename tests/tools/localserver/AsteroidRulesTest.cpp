// The local server's asteroid rules, round by round without HTTP: the field
// the record shows (rows 0 to 4 of each round after the entries that scroll
// away), the mined row, who collects, the fuel that picks the boosts, and
// the end of the match.

#include <gtest/gtest.h>

#include "tools/localserver/games/AsteroidRules.h"

using namespace Quorvel::LocalServer;

namespace {

// The seed is the same for every match, and the tests read the field through At() and Fuel()
// instead of spelling out the values it yields.
GameSetup AsteroidSetup(std::map<std::string, std::string> options = {}) {
    GameSetup setup;
    setup.seed = 11;
    setup.options = std::move(options);
    return setup;
}

int Fuel(const boost::json::object& state) { return static_cast<int>(state.at("Fuel").as_int64()); }
// One flag per entry of Buttons, in their order, so the index is the boost: {true, true, false}
// offers boosts 0 and 1 but not 2.
std::vector<bool> Active(const boost::json::object& state) {
    std::vector<bool> active;
    for (const auto& b : state.at("Buttons").as_array()) active.push_back(b.at("IsActive").as_bool());
    return active;
}

}  // namespace

TEST(AsteroidRulesTest, EachRoundShowsTheRowsItsResolutionAndMarkersReach) {
    AsteroidRules rules(AsteroidSetup());
    auto first = rules.GameState(1);
    EXPECT_EQ(first.at("NextAsteroids").as_array().size(), 5u) << "rows 0 to 4";
    EXPECT_EQ(first.at("DistanceTraveled").as_int64(), 0);
    EXPECT_EQ(first.at("AutoProgression").as_int64(), 0);

    rules.Decide(1, 2, 1);
    auto second = rules.GameState(2);
    // The state reports the way in two parts. Their sum is also the number of rows that scroll
    // away before the new row 0.
    const int d = static_cast<int>(second.at("DistanceTraveled").as_int64() + second.at("AutoProgression").as_int64());
    EXPECT_EQ(d, 2 + 1 + AsteroidRules::AUTO_PROGRESSION) << "both boosts and the auto-progression";
    const auto& next = second.at("NextAsteroids").as_array();
    // Stops the test on a wrong size, since the loop below indexes up to entry d + 4 and
    // operator[] of a JSON array does not check its bounds.
    ASSERT_EQ(static_cast<int>(next.size()), d + 5) << "the rows that scroll away, then rows 0 to 4";
    EXPECT_EQ(rules.HomeRow(2), d);
    // Entry i is the field's row i as round 1 saw it.
    for (int i = 0; i < d + 5; ++i) {
        const auto& a = rules.At(i);
        EXPECT_EQ(next[i].at("Value").as_int64(), a.value) << i;
        EXPECT_EQ(next[i].at("IsYours").as_bool(), a.owner == Seat::Player) << i;
        EXPECT_EQ(next[i].at("Type").as_string(), a.fuel ? "fuel" : "tokens") << i;
    }
}

TEST(AsteroidRulesTest, TheShipMinesTheSumOfTheBoostsAndItsOwnerCollects) {
    // For each boost pair: the mined row, and who gains what.
    for (auto [p, o] : {std::pair{0, 0}, {0, 2}, {2, 0}, {1, 2}, {2, 2}}) {
        AsteroidRules rules(AsteroidSetup());
        // Round 1 starts at row 0, so boosts 1 and 2 bring the ship to row 3. The pairs reach rows
        // 0, 2, 3 and 4, row 2 once by each side's boost alone.
        const auto& mined = rules.At(p + o);
        const int playerFuel = rules.Fuel(Seat::Player), botFuel = rules.Fuel(Seat::Bot);
        const auto outcome = rules.Decide(1, p, o);
        // Boost 0 gains one fuel up to the cap, another boost costs its own number: from 3, boost
        // 2 leaves 1.
        auto spent = [](int fuel, int boost) { return boost == 0 ? std::min(AsteroidRules::MAX_FUEL, fuel + 1) : fuel - boost; };
        int expectPlayerFuel = spent(playerFuel, p), expectBotFuel = spent(botFuel, o);
        int expectPlayerPoints = 0, expectBotPoints = 0;
        // The two references pick the owner's counters, so the row is credited to one side,
        // whoever boosted. The other side keeps 0 points and only pays or recharges for its own
        // boost.
        int& fuel = mined.owner == Seat::Player ? expectPlayerFuel : expectBotFuel;
        int& points = mined.owner == Seat::Player ? expectPlayerPoints : expectBotPoints;
        // The boost is settled before the gain: a full tank, boost 2 and a fuel row of 3 end at
        // MAX_FUEL again. Capping the gain first would leave MAX_FUEL - 2.
        if (mined.fuel) fuel = std::min(AsteroidRules::MAX_FUEL, fuel + mined.value);
        else points = std::max(mined.value, 0);  // a score never drops below 0
        EXPECT_EQ(outcome.playerPoints, expectPlayerPoints) << p << "/" << o;
        EXPECT_EQ(outcome.botPoints, expectBotPoints) << p << "/" << o;
        EXPECT_EQ(rules.Fuel(Seat::Player), expectPlayerFuel) << p << "/" << o;
        EXPECT_EQ(rules.Fuel(Seat::Bot), expectBotFuel) << p << "/" << o;
        EXPECT_EQ(Fuel(rules.PlayerState(Seat::Player, 2)), expectPlayerFuel) << "the next round's state";
    }
}

TEST(AsteroidRulesTest, FuelDecidesTheActiveBoosts) {
    AsteroidRules rules(AsteroidSetup({{"asteroid-fuel", "1"}}));
    EXPECT_EQ(Active(rules.PlayerState(Seat::Player, 1)), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(rules.Refuse(Seat::Player, 1, 2).has_value()) << "a boost above the fuel is refused";
    EXPECT_TRUE(rules.Refuse(Seat::Player, 1, 3).has_value());
    EXPECT_TRUE(rules.Refuse(Seat::Player, 1, -1).has_value());
    EXPECT_FALSE(rules.Refuse(Seat::Player, 1, 1).has_value());
    // Each Decide changes the bot's fuel, so its answer is checked against the fuel of that same
    // round, before the round is decided.
    for (int round = 1; round <= 5; ++round) {
        const int boost = rules.BotAnswer(round);
        EXPECT_FALSE(rules.Refuse(Seat::Bot, round, boost).has_value()) << "the bot picks what it may";
        rules.Decide(round, 0, boost);
    }
    AsteroidRules empty(AsteroidSetup({{"asteroid-fuel", "0"}}));
    EXPECT_EQ(Active(empty.PlayerState(Seat::Player, 1)), (std::vector<bool>{true, false, false}))
        << "boost 0 recharges and is always there";
}

TEST(AsteroidRulesTest, TheMatchEndsAfterItsRoundsWithAnEmptyField) {
    AsteroidRules rules(AsteroidSetup({{"asteroid-rounds", "2"}}));
    EXPECT_FALSE(rules.Decide(1, 0, 0).over);
    EXPECT_TRUE(rules.Decide(2, 1, 0).over);
    // Asked for round 2 again after its Decide, as there is no round 3 to show. The distance of 1
    // is that round's boosts, 1 + 0.
    const auto last = rules.GameState(2);
    EXPECT_TRUE(last.at("NextAsteroids").as_array().empty()) << "the last reveal does not scroll";
    EXPECT_EQ(last.at("DistanceTraveled").as_int64(), 1);
}
