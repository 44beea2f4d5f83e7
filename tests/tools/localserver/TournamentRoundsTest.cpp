// The local server's tournament rounds against the bot: a join starts the
// round as a play session of the event; each result moves the standing
// (round, board, feed, eliminations) and the event ends with its winner or
// the prize of the round reached; a tie is played again; an acknowledged
// round is dropped; a round left after a move follows its match at the next
// user read; the fees held are kept when the event ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/localserver/GameService.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/Stakes.h"
#include "tools/localserver/TournamentRounds.h"
#include "tools/localserver/WorldState.h"

using namespace Quorvel::LocalServer;

namespace {

constexpr const char* EVENT = "cup-rounds";

struct Tourney {
    WorldState world = WorldState::Load(ServerOptions::DefaultDataDir());
    std::shared_ptr<GameService> games = std::make_shared<GameService>(world);
    Stakes stakes{world};
    TournamentRounds rounds{world, games, stakes};

    explicit Tourney(const std::vector<std::string>& settings) {
        rounds.Configure(settings);
        games->AlsoOnMatchOver([this](const MatchEnd& end) { rounds.OnMatchOver(end); });
        // The join's part of the event (the route's), then the round.
        world.ChangeSpecialEvent(EVENT, [](boost::json::object& e) { e["userStatus"] = "Active"; });
        rounds.Entered(EVENT);
    }

    boost::json::object Event() const { return *world.SpecialEvent(EVENT); }
    std::vector<boost::json::object> RoundSessions() const {
        std::vector<boost::json::object> found;
        const auto user = world.User(UserProjection::All);
        for (const auto& s : user.at("sessions").as_array()) {
            const auto* data = s.as_object().if_contains("specialEventData");
            if (data && data->as_object().at("id").as_string() == EVENT) found.push_back(s.as_object());
        }
        return found;
    }
    // The running round's session (the last one filed).
    boost::json::object Current() const {
        auto all = RoundSessions();
        return all.empty() ? boost::json::object() : all.back();
    }
    // The player answers round 1 of the running round's match; the bot
    // answers on the second read, which ends it (a forced result).
    void PlayRound() {
        const std::string game(Current().at("game").as_string());
        ASSERT_EQ(games->PostAnswer(game, {{"answer", {{"round", 1}, {"data", 1}}}}).status, 200);
        (void)games->GetGame(game);
        (void)games->GetGame(game);
    }
    std::string Status() const { return std::string(Event().at("userStatus").as_string()); }
    std::int64_t Int(const char* key) const { return Event().at(key).as_int64(); }
};

}  // namespace

TEST(TournamentRounds, AJoinStartsTheRoundAsAPlaySessionOfTheEvent) {
    Tourney t({});
    const auto session = t.Current();
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(session.at("type").as_string(), "challenge");
    EXPECT_EQ(session.at("status").as_string(), "playing");
    EXPECT_TRUE(session.at("requiresAction").as_bool());
    EXPECT_EQ(session.at("roundNumber").as_int64(), 1);
    EXPECT_EQ(session.at("opponentUsername").as_string(), "ada") << "the board's first active player";
    EXPECT_EQ(session.at("specialEventData").as_object().at("data").as_object().at("round").as_int64(), 1);
    EXPECT_EQ(t.games->GetGame(std::string(session.at("game").as_string())).status, 200);
    t.rounds.Entered(EVENT);
    EXPECT_EQ(t.RoundSessions().size(), 1u) << "one round at a time";
}

TEST(TournamentRounds, EachResultMovesTheStandingAndTheEventEndsWithItsPrize) {
    struct Case {
        const char* name;
        std::vector<const char*> bots;  // the bot's result in each round played (as --tournament bot=)
        const char* status;             // the player's at the end
        std::int64_t userScore;         // rounds won
        std::int64_t prize;             // the userPrize's amount, 0 none
        bool ended;
    };
    const std::vector<Case> cases{
        {"three rounds won: the winner", {"loses", "loses", "loses"}, "Won", 3, 1500, true},
        {"the final lost: the second prize", {"loses", "loses", "wins"}, "RunnerUp", 2, 500, true},
        {"the semi-final lost: the third prize", {"loses", "wins"}, "RunnerUp", 1, 200, true},
        {"the first round lost: no prize", {"wins"}, "Eliminated", 0, 0, true},
        {"one round won: on to the next", {"loses"}, "Active", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tourney t({"rounds=3"});
        const std::int64_t active = t.Int("activeCount");
        for (const char* bot : c.bots) {
            const std::string session(t.Current().at("id").as_string());
            const std::string game(t.Current().at("game").as_string());
            t.games->EndAfterFirstRound(game, std::string(bot) == "loses" ? "PlayerWonOnScore" : "OpponentWonOnScore");
            t.PlayRound();
            EXPECT_TRUE(t.rounds.Acknowledge(session)) << "a finished round is dropped when acknowledged";
        }
        EXPECT_EQ(t.Status(), c.status);
        EXPECT_EQ(t.Int("userScore"), c.userScore);
        const auto event = t.Event();
        const auto* prize = event.if_contains("userPrize");
        EXPECT_EQ(prize ? prize->as_object().at("amount").as_int64() : 0, c.prize);
        const bool ended = event.at("end").as_string() <= event.at("close").as_string() &&
                           t.RoundSessions().empty();
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(t.Int("activeCount"), c.status == std::string("Won") ? 1 : active - static_cast<std::int64_t>(c.bots.size()));

        // The board: ranked by score, the player's place and status noted; one feed line a round.
        const auto board = t.world.SpecialEventLeaderboard(EVENT, 0, 20);
        ASSERT_TRUE(board);
        const auto& top = board->at("top").as_array();
        for (std::size_t i = 1; i < top.size(); ++i)
            EXPECT_GE(top[i - 1].as_object().at("score").as_int64(), top[i].as_object().at("score").as_int64());
        EXPECT_EQ(board->at("userScore").as_int64(), c.userScore);
        EXPECT_EQ(board->at("userData").as_object().at("status").as_string(), c.status);
        if (c.userScore > 0 && c.status != std::string("RunnerUp")) EXPECT_EQ(board->at("userRank").as_int64(), 0);
        EXPECT_EQ(t.world.SpecialEventFeed(EVENT, 0)->size(), c.bots.size());
    }
}

TEST(TournamentRounds, ATieIsPlayedAgainAtTheSameRound) {
    Tourney t({});
    const std::string first(t.Current().at("id").as_string());
    t.games->EndAfterFirstRound(std::string(t.Current().at("game").as_string()), "ScoreTie");
    t.PlayRound();
    EXPECT_EQ(t.Status(), "Active");
    EXPECT_EQ(t.Int("userScore"), 0);
    const auto sessions = t.RoundSessions();
    ASSERT_EQ(sessions.size(), 2u) << "the finished round until acknowledged, and the rematch";
    EXPECT_EQ(sessions[0].at("status").as_string(), "completed");
    EXPECT_EQ(sessions[1].at("status").as_string(), "playing");
    EXPECT_EQ(sessions[1].at("specialEventData").as_object().at("data").as_object().at("round").as_int64(), 1);
    EXPECT_FALSE(t.rounds.Acknowledge(std::string(sessions[1].at("id").as_string()))) << "a running round stays";
    EXPECT_TRUE(t.rounds.Acknowledge(first));
    EXPECT_EQ(t.RoundSessions().size(), 1u);
}

TEST(TournamentRounds, ARoundLeftAfterAMoveIsThePlayersMoveAgainAtTheNextUserRead) {
    Tourney t({});
    const std::string game(t.Current().at("game").as_string());
    ASSERT_EQ(t.games->PostAnswer(game, {{"answer", {{"round", 1}, {"data", 1}}}}).status, 200);
    t.rounds.FollowMatches();  // the bot owes its move: made now, without a read of the match
    auto session = t.Current();
    EXPECT_EQ(session.at("roundNumber").as_int64(), 2);
    EXPECT_TRUE(session.at("requiresAction").as_bool());
    EXPECT_EQ(session.at("status").as_string(), "playing");
    ASSERT_EQ(t.games->PostAnswer(game, {{"answer", {{"round", 2}, {"data", 2}}}}).status, 200);
    t.rounds.FollowMatches();
    EXPECT_EQ(t.Current().at("roundNumber").as_int64(), 3) << "each time the bot owes a move";
}

TEST(TournamentRounds, TheFeesHeldForTheEventAreKeptWhenItEnds) {
    Tourney t({"rounds=1", "bot=loses"});
    ASSERT_TRUE(t.stakes.Take("special-event:cup-rounds", 100));
    const std::int64_t balance = t.world.Account();
    t.PlayRound();
    EXPECT_EQ(t.Status(), "Won");
    EXPECT_EQ(t.stakes.Held("special-event:cup-rounds"), 0);
    EXPECT_EQ(t.stakes.Refund("special-event:cup-rounds"), 0) << "settled: nothing comes back";
    EXPECT_EQ(t.world.Account(), balance);
}

TEST(TournamentRounds, TheSettingsAreChecked) {
    std::string error;
    for (const char* good : {"rounds=1", "rounds=20", "bot=loses", "bot=wins", "user-fails-after-join=2"})
        EXPECT_TRUE(TournamentRounds::Check(good, error)) << good;
    for (const char* bad : {"rounds=0", "rounds=21", "rounds=x", "bot=maybe", "end=won", "rounds"}) {
        EXPECT_FALSE(TournamentRounds::Check(bad, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}
