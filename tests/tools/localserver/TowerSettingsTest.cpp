// The local server's tower settings: a tower match ending with each forced
// end status moves the stake as that status says; a seeded pending session;
// what a cancel leaves; an empty balance refilled when its delay is over;
// seeded items and power-ups, spent through an item use.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tools/localserver/GameService.h"
#include "tools/localserver/Matchmaking.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/TowerSetup.h"
#include "tools/localserver/WorldState.h"

using namespace Quorvel::LocalServer;

namespace {

// The order of the members matters: they are built from top to bottom, and both games and matches
// are built from world. The settings are applied last, once all three exist.
struct Tower {
    WorldState world = WorldState::Load(ServerOptions::DefaultDataDir());
    GameService games{world};
    Matchmaking matches{world, games};
    explicit Tower(const std::vector<std::string>& settings) {
        TowerSetup::Apply(settings, world, games, matches);
    }

    // Looks only at the first session and gives an empty string when the user has none.
    std::string Status() const {
        const auto user = world.User(UserProjection::All);
        const auto& sessions = user.at("sessions").as_array();
        return sessions.empty() ? "" : std::string(sessions[0].as_object().at("status").as_string());
    }
};

// A missing key or a value that is not a signed integer throws, so a wrong record fails the test
// instead of reading as 0.
std::int64_t Int(const boost::json::object& o, const char* key) {
    return o.at(key).as_int64();
}

}  // namespace

TEST(TowerSettings, EachForcedEndStatusMovesTheStakeAsItSays) {
    // The stake of 100 leaves 400 while the match runs. Won, no-submit and no-load pay 200 and end
    // at 600; tie and cancelled return the 100 and end at 500; lost pays nothing and stays at 400.
    const struct {
        const char* end;
        const char* winStatus;
        std::int64_t balance;  // after a match at level 4 (stake 100) from 500
    } rows[] = {{"won", "PlayerWonOnScore", 600},          {"tie", "ScoreTie", 500},
                {"lost", "OpponentWonOnScore", 400},       {"no-submit", "OpponentDidNotSubmit", 600},
                {"no-load", "OpponentFailureToLoad", 600}, {"cancelled", "PlayerCanceled", 500}};
    for (const auto& row : rows) {
        Tower t({std::string("end=") + row.end});
        auto reply = t.matches.RequestMatch(
            boost::json::object{{"type", "tower"}, {"level", 4}, {"gameType", "TemplateGame"}}, std::nullopt);
        ASSERT_EQ(reply.status, 200) << row.end;
        // The reply carries the updated user, and the id of the match is found in the "game" field
        // of its first session.
        const auto sessions = reply.data.as_object().at("user").as_object().at("sessions").as_array();
        const std::string matchId(sessions.at(0).as_object().at("game").as_string());
        // User reads are what move a requested match along; after four of them it has to be
        // playing.
        for (int i = 0; i < 4; ++i) t.matches.OnUserRead();
        EXPECT_EQ(t.Status(), "playing") << row.end;
        EXPECT_EQ(t.world.Account(), 400) << "the stake is held: " << row.end;
        ASSERT_EQ(t.games.PostAnswer(matchId, {{"answer", {{"round", 1}, {"data", 1}}}}).status, 200)
            << row.end;
        (void)t.games.GetGame(matchId);  // the bot answers, the round ends the match
        // Read once more so that the status is checked after the bot's answer has ended the match.
        const auto game = t.games.GetGame(matchId);
        const auto status = game.data.as_object().at("data").as_object().at("GameStatus").as_object();
        EXPECT_TRUE(status.at("IsGameOver").as_bool()) << row.end;
        EXPECT_EQ(status.at("WinStatus").as_string(), row.winStatus);
        EXPECT_EQ(t.world.Account(), row.balance) << row.end;
        EXPECT_EQ(t.Status(), "completed") << row.end;
    }
}

TEST(TowerSettings, APendingSessionStaysAndACancelLeavesTheAskedStatus) {
    for (const char* pending : {"waiting_opponent", "confirmed", "playing"}) {
        Tower t({std::string("pending=") + pending});
        // One read more than takes a requested match to playing in the test above, so a session
        // that was not held in place would have moved on.
        for (int i = 0; i < 5; ++i) t.matches.OnUserRead();
        EXPECT_EQ(t.Status(), pending);
    }
    for (const char* leaves : {"completed", "rejected", "received"}) {
        Tower t({"pending=waiting_opponent", std::string("cancel-leaves=") + leaves});
        EXPECT_EQ(t.matches.Cancel().status, 200);
        EXPECT_EQ(t.Status(), leaves);
        // A later user read must not move the cancelled session on again.
        t.matches.OnUserRead();
        EXPECT_EQ(t.Status(), leaves) << "it stays so";
        EXPECT_EQ(t.world.Account(), 500);
    }
    // A confirmed session can no longer be cancelled, so the call answers with an error code
    // instead of changing the status.
    Tower matched({"pending=confirmed"});
    EXPECT_EQ(matched.matches.Cancel().errCode, 73) << "AlreadyMatched";
}

TEST(TowerSettings, AnEmptyBalanceIsRefilledOnceItsDelayIsOver) {
    // The account starts empty with a refill due after 300 milliseconds, and the refill brings
    // 120.
    Tower t({"zero-balance=300", "refill=120", "spins=0", "items=TowerJump:2,MegaSpin:1"});
    // Called before the delay is over, this must pay nothing, so the balance below is still 0.
    t.world.RollRefill();
    auto user = t.world.User(UserProjection::All);
    EXPECT_EQ(Int(user, "account"), 0);
    // Some of the 300 milliseconds may already have passed, so the time left is checked as a
    // range.
    EXPECT_GT(Int(user, "ms_to_penny"), 0);
    EXPECT_LE(Int(user, "ms_to_penny"), 300);
    EXPECT_EQ(Int(user, "spinsRemaining"), 0);
    // Waits 50 milliseconds longer than the delay, so the refill is due.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    // The second call must find nothing due; a repeated refill would show as 240.
    t.world.RollRefill();
    t.world.RollRefill();
    user = t.world.User(UserProjection::All);
    EXPECT_EQ(Int(user, "account"), 120) << "refilled once";
    EXPECT_EQ(Int(user, "ms_to_penny"), 0);
    // The power-up and the item are seeded apart, and each use spends one.
    const auto powerUps = user.at("powerUps").as_array();
    ASSERT_FALSE(powerUps.empty());
    EXPECT_EQ(Int(powerUps[0].as_object(), "qty"), 2);
    // UseItem returns a variant, and holding an ItemUse is what marks the use as accepted.
    ASSERT_TRUE(std::holds_alternative<WorldState::ItemUse>(t.world.UseItem("TowerJump")));
    // The user is read again because the earlier record is a copy that does not follow the change.
    user = t.world.User(UserProjection::All);
    const auto spent = user.at("powerUps").as_array();
    EXPECT_EQ(Int(spent[0].as_object(), "qty"), 1);
}

TEST(TowerSettings, TheOptionRefusesWhatItDoesNotKnow) {
    std::string error;
    for (const char* good : {"end=won", "pending=playing", "cancel-leaves=rejected", "zero-balance=0",
                             "refill=5", "spins=3", "items=TowerJump:1,BasicSpin:0"})
        EXPECT_TRUE(TowerSetup::Check(good, error)) << good;
    // The values allowed differ by setting: "completed" may be left by a cancel but not be
    // pending, and "playing" the other way round. An item needs both a name and a count, so "X"
    // and ":3" fail, while a count of 0 is accepted above.
    for (const char* bad : {"end=draw", "pending=completed", "cancel-leaves=playing", "zero-balance=-1",
                            "items=X", "items=:3", "colour=red", "end"})
        EXPECT_FALSE(TowerSetup::Check(bad, error)) << bad;
}
