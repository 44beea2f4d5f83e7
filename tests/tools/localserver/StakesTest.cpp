// The money moves of staked matches on the seeded player's account (500):
// each session's stake is taken once and settled once, whatever repeats.

#include <gtest/gtest.h>

#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/Stakes.h"
#include "tools/localserver/WorldState.h"

using namespace Quorvel::LocalServer;

// All rows share one world and one Stakes, so each needs its own session id and reads the balance
// afresh.
TEST(Stakes, EachSessionIsTakenOnceAndSettledOnceByItsOutcome) {
    auto world = WorldState::Load(ServerOptions::DefaultDataDir());
    Stakes stakes(world);
    // For a stake of 25, a win pays it back doubled, a tie or a void match returns it, and a loss
    // pays nothing.
    const struct {
        MatchOutcome outcome;
        std::int64_t paid;
    } rows[] = {{MatchOutcome::Win, 50}, {MatchOutcome::Tie, 25}, {MatchOutcome::Void, 25}, {MatchOutcome::Loss, 0}};
    int n = 0;
    for (const auto& row : rows) {
        const std::string id = "s-" + std::to_string(n++);
        const std::int64_t before = world.Account();
        EXPECT_TRUE(stakes.Take(id, 25));
        EXPECT_FALSE(stakes.Take(id, 25)) << "a second take moves nothing";
        EXPECT_EQ(world.Account(), before - 25);
        EXPECT_EQ(stakes.Held(id), 25);
        EXPECT_EQ(stakes.Settle(id, row.outcome), row.paid);
        // The repeat asks for a win, the outcome that pays most, whatever the first one was; the
        // session is already closed, so it still gets 0.
        EXPECT_EQ(stakes.Settle(id, MatchOutcome::Win), 0) << "a second settlement pays nothing";
        EXPECT_EQ(stakes.Refund(id), 0);
        EXPECT_EQ(world.Account(), before - 25 + row.paid);
        EXPECT_EQ(stakes.Held(id), 0);
    }
    EXPECT_EQ(stakes.Refund("never-taken"), 0);
    // Read before the take, so the refund has to bring the account back to exactly this amount.
    const std::int64_t before = world.Account();
    stakes.Take("cancelled", 10);
    EXPECT_EQ(stakes.Refund("cancelled"), 10);
    EXPECT_EQ(world.Account(), before);
}

// A stake the player chose (a challenge's) is refused rather than taking the
// balance below 0; a seeded session's stake, taken before, settles like any.
TEST(Stakes, ACoveredTakeRefusesWhatTheAccountCannotPayAndAHeldStakeSettles) {
    auto world = WorldState::Load(ServerOptions::DefaultDataDir());
    Stakes stakes(world);
    const std::int64_t balance = world.Account();
    EXPECT_FALSE(stakes.TakeCovered("too-much", balance + 1));
    EXPECT_EQ(world.Account(), balance) << "nothing moved";
    EXPECT_EQ(stakes.Held("too-much"), 0);
    // The refusal above left no record under this id, which is why the same id can be used now.
    EXPECT_TRUE(stakes.TakeCovered("too-much", balance)) << "refused, it may be asked again";
    EXPECT_EQ(world.Account(), 0) << "the whole balance may be staked";
    // An amount of 0 is covered even by an empty account, so only the earlier take under this id
    // can be the reason for refusing.
    EXPECT_FALSE(stakes.TakeCovered("too-much", 0)) << "taken once";
    EXPECT_TRUE(stakes.TakeCovered("free", 0)) << "no stake needs no money";
    EXPECT_EQ(stakes.Settle("too-much", MatchOutcome::Void), balance);
    EXPECT_EQ(world.Account(), balance);

    // Hold records a stake without charging the account, for money that has already left it.
    // Settling then pays as usual: a win on 40 gives 80.
    EXPECT_TRUE(stakes.Hold("seeded", 40));
    EXPECT_EQ(world.Account(), balance) << "holding moves nothing";
    EXPECT_FALSE(stakes.Hold("seeded", 40));
    EXPECT_EQ(stakes.Settle("seeded", MatchOutcome::Win), 80);
    EXPECT_EQ(world.Account(), balance + 80);
}
