// The local server's shooting-gallery rules: what a shot may be, who takes
// a round, the water given back, the conveyor's records for a move of one
// and of two, and the test settings that fix the bot's shots and verdicts.

#include <gtest/gtest.h>

#include <vector>

#include "tools/localserver/games/ShootingGalleryRules.h"

using namespace Quorvel::LocalServer;

namespace {

// Builds the setup the rules are made from. Options are name and value strings, as a setting would
// give them; a test that passes no seed gets the same fixed one each time.
GameSetup GallerySetup(std::map<std::string, std::string> options = {}, std::uint32_t seed = 7) {
    GameSetup s;
    s.seed = seed;
    s.playSessionType = "live";
    s.options = std::move(options);
    return s;
}

}  // namespace

TEST(ShootingGalleryRules, AShotIsAWholeAmountUpToTheWaterHeldAndWaterComesBackUpToTheMaximum) {
    // Refuse returns an optional message: a value means the shot is refused, an empty result means
    // it is allowed. Both ends of the range, 0 and all the water held, are allowed.
    ShootingGalleryRules rules(GallerySetup());
    EXPECT_EQ(rules.Water(Seat::Player, 1), 100);
    EXPECT_TRUE(rules.Refuse(Seat::Player, 1, -1));
    EXPECT_TRUE(rules.Refuse(Seat::Player, 1, 101));
    EXPECT_FALSE(rules.Refuse(Seat::Player, 1, 0));
    EXPECT_FALSE(rules.Refuse(Seat::Player, 1, 100));
    // Decide takes the round, the player's shot and the bot's shot, and settles the water both
    // seats hold in the next round. The bot would have 100 - 10 + 25 = 115, which is cut to 100.
    rules.Decide(1, 90, 10);
    EXPECT_EQ(rules.Water(Seat::Player, 2), 35) << "10 left and 25 back";
    EXPECT_EQ(rules.Water(Seat::Bot, 2), 100) << "never above the maximum: only 10 came back";
    // The limit follows the water of the round asked about: 36 would have been fine in round 1 but
    // is one too many here.
    EXPECT_EQ(*rules.Refuse(Seat::Player, 2, 36), "A shot is 0 to 35 water.");
    EXPECT_FALSE(rules.Refuse(Seat::Player, 2, 35));
    EXPECT_EQ(rules.PlayerState(Seat::Player, 2).at("Water").as_int64(), 35);
}

TEST(ShootingGalleryRules, TheLargerShotTakesThePrizeEqualShotsTieAndAVerdictSettingOverrulesTheShots) {
    struct Case {
        int player, bot;
        const char* verdicts;
        bool playerWins, tie;
    };
    // A verdict is written as round:winner. "1:player" gives round 1 to the player both for equal
    // shots (40, 40) and for the smaller one (10, 40); "1:tie" takes the prize from a clear 50 to
    // 10 win.
    const Case cases[] = {
        {60, 40, "", true, false},      {10, 40, "", false, false},        {30, 30, "", false, true},
        {0, 0, "", false, true},        {40, 40, "1:player", true, false}, {10, 40, "1:player", true, false},
        {50, 10, "1:tie", false, true}, {50, 10, "1:bot", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.player << " vs " << c.bot << " " << c.verdicts);
        std::map<std::string, std::string> options;
        // Rows with an empty text leave the setting out altogether, so they test the plain
        // comparison of shots.
        if (*c.verdicts) options["verdicts"] = c.verdicts;
        ShootingGalleryRules rules(GallerySetup(options));
        // The prize is read from the board rather than written in the table, so the expected
        // points hold whatever value the seed gives.
        const int prize = static_cast<int>(rules.GameState(1).at("Prize").at("Value").as_int64());
        EXPECT_TRUE(rules.RoundResult(1).empty()) << "nothing is shown before the round is decided";
        const auto outcome = rules.Decide(1, c.player, c.bot);
        EXPECT_EQ(outcome.playerPoints, c.playerWins ? prize : 0);
        // The bot scores only when the player neither wins nor ties; in a tie both sides get 0.
        EXPECT_EQ(outcome.botPoints, !c.playerWins && !c.tie ? prize : 0);
        const auto result = rules.RoundResult(1);
        EXPECT_EQ(result.at("PlayerIsWinner").as_bool(), c.playerWins);
        EXPECT_EQ(result.at("IsTie").as_bool(), c.tie);
    }
}

TEST(ShootingGalleryRules, EachRoundsListStartsWithWhatTheMoveTakesOutAndShowsThePrizeAtTheMove) {
    for (int move : {1, 2}) {
        SCOPED_TRACE(move);
        ShootingGalleryRules rules(GallerySetup({{"auto-progression", std::to_string(move)}}));
        EXPECT_EQ(rules.AutoProgression(), move);
        // Gathered over all rounds and checked once for each move, since no single round has to
        // show a mystery.
        bool mystery = false;
        boost::json::array previous;
        for (int round = 1; round <= ShootingGalleryRules::ROUNDS; ++round) {
            const auto state = rules.GameState(round);
            EXPECT_EQ(state.at("MaxWater").as_int64(), 100);
            EXPECT_EQ(state.at("AutoProgression").as_int64(), move);
            const auto& next = state.at("NextPrizes").as_array();
            // From round 2 on, the list opens with the `move` entries being taken out, so the
            // current prize sits at index `move`. Round 1 has had no move, and its prize is entry
            // 0.
            const std::size_t front = round == 1 ? 0 : static_cast<std::size_t>(move);
            ASSERT_GT(next.size(), front) << "round " << round;
            EXPECT_EQ(next[front], state.at("Prize")) << "round " << round;
            EXPECT_EQ(state.at("Prize").at("RoundNumber").as_int64(), round);
            if (round > 1) {
                // The stacks still ahead are the ones the last round showed, `move` columns on.
                const std::size_t shift = round == 2 ? static_cast<std::size_t>(move) : 2u * move;
                // The second bound stops where the last list ended; entries that have only now
                // come into view have nothing to be compared with.
                for (std::size_t i = front; i < next.size() && i - front + shift < previous.size(); ++i)
                    EXPECT_EQ(next[i], previous[i - front + shift]) << "round " << round << " entry " << i;
            }
            for (const auto& e : next) mystery |= e.at("IsMystery").as_bool();
            // This copies the array, because `next` refers into `state`, which is gone at the end
            // of the pass.
            previous = next;
            const auto outcome = rules.Decide(round, 1, 0);
            EXPECT_EQ(outcome.over, round == ShootingGalleryRules::ROUNDS);
        }
        EXPECT_TRUE(mystery) << "some stacks are mysteries";
    }
    ShootingGalleryRules fallback(GallerySetup({{"auto-progression", "3"}}));
    EXPECT_EQ(fallback.AutoProgression(), 1) << "a move the board cannot show keeps the default";
}

// A setting of 0 or 10 is not an error: the match keeps its full number of rounds.
TEST(ShootingGalleryRules, ASettingShortensTheMatchToItsRounds) {
    for (const auto& [setting, rounds] : std::vector<std::pair<std::string, int>>{
             {"3", 3}, {"1", 1}, {"9", 9}, {"0", ShootingGalleryRules::ROUNDS}, {"10", ShootingGalleryRules::ROUNDS}}) {
        ShootingGalleryRules rules(GallerySetup({{"gallery-rounds", setting}}));
        EXPECT_EQ(rules.Rounds(), rounds) << setting;
        // Rounds are decided in order, all as 0 to 0 ties, so the end can come only from the round
        // count and not from a score.
        for (int round = 1; round <= rounds; ++round)
            EXPECT_EQ(rules.Decide(round, 0, 0).over, round == rounds) << setting << " round " << round;
    }
}

TEST(ShootingGalleryRules, TheBotShootsWhatItHoldsOrWhatTheSettingSays) {
    // The list is read by round: 30 for round 1 and 500 for round 2. As 500 is more than a seat
    // can ever hold, the second answer shows the cap.
    ShootingGalleryRules fixed(GallerySetup({{"bot-shots", "30,500"}}));
    EXPECT_EQ(fixed.BotAnswer(1), 30);
    fixed.Decide(1, 0, 30);
    EXPECT_EQ(fixed.BotAnswer(2), 95) << "held to its water (70 left and 25 back)";
    // Without a setting the shot depends on the seed, so several seeds are tried. Each shot is fed
    // back through Decide, and the next one is then checked against the water that remains.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        ShootingGalleryRules rules(GallerySetup({}, seed));
        for (int round = 1; round <= 5; ++round) {
            const int shot = rules.BotAnswer(round);
            EXPECT_FALSE(rules.Refuse(Seat::Bot, round, shot)) << "seed " << seed << " round " << round;
            rules.Decide(round, 0, shot);
        }
    }
}
