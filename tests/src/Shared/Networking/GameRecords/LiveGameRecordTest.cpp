/*
 * Checks how a live game reply turns into a typed record, first with one stored reply per game and
 * then with short inline replies that are empty, partial or of the wrong kind. Header values sit
 * on the record itself, while the two sides, the rounds and the status sit under Data. Sides and
 * rounds may be absent, so a test dereferences those its reply is expected to contain. The closing
 * tests turn to writing, which live records refuse and which events and answers use for their
 * request bodies.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Networking/Records/BeginRoundTimerEvent.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Networking/Records/NWGameAnswer.h"

using namespace GameRecordTests;
using Engine::DateTime;

// The expected values mirror the stored reply, so the two have to be changed together.
TEST(LiveGameRecord, MagnetFixtureDecodesHeaderSidesRoundsAndStatus) {
    const auto g = ReadReply<MagnetGameData>("live_magnet.json");
    EXPECT_EQ(g.Id, "g-7f3a9c21");
    EXPECT_EQ(g.type, "MagnetGame");
    EXPECT_EQ(g.Version, "3");  // a number is taken as its text
    EXPECT_EQ(g.Status, "in_progress");
    EXPECT_EQ(g.Timestamp, DateTime::FromParts(2021, 4, 30, 23, 59, 5, 413));
    EXPECT_EQ(g.Level, 4);
    EXPECT_EQ(g.LevelValue, 250);
    EXPECT_FALSE(g.IsBot);
    EXPECT_TRUE(g.BotPlayDisabled);

    // The side has a time of its own, separate from the record's: 23:59:01 here against 23:59:05
    // in the header.
    const auto& player = *g.Data.Player;
    EXPECT_EQ(player.TimeStamp, DateTime::FromParts(2021, 4, 30, 23, 59, 1, 200));
    EXPECT_EQ(player.Score, 120);
    EXPECT_TRUE(player.RequiresAction);
    EXPECT_TRUE(player.PlayerHasLoadedGame);
    // Fatal, because the lines below dereference this round.
    ASSERT_TRUE(player.CurrentRoundData);
    EXPECT_FALSE(player.CurrentRoundData->Interaction);  // "interaction": null
    const auto& buttons = player.CurrentRoundData->PlayerState->Buttons;
    ASSERT_EQ(buttons.Count(), 3u);
    EXPECT_EQ(buttons[1]->Value, 2);
    EXPECT_EQ(buttons[1]->Index, 1);
    EXPECT_FALSE(buttons[1]->IsActive);
    ASSERT_TRUE(player.PreviousRoundData->Interaction);
    // Button and Index pair up as in the list above, where the entry at index 1 has the value 2.
    EXPECT_EQ(player.PreviousRoundData->Interaction->Button, 2);
    EXPECT_EQ(player.PreviousRoundData->Interaction->Index, 1);

    EXPECT_EQ(g.Data.Opponent->CurrentRoundData->Interaction->Button, 3);
    EXPECT_FALSE(g.Data.Opponent->RequiresAction);

    EXPECT_EQ(g.Data.PreviousRoundData->RoundNumber, 2);
    EXPECT_EQ(g.Data.PreviousRoundData->GameState->Prize, 120);
    EXPECT_TRUE(g.Data.PreviousRoundData->RoundResult->PlayerIsWinner);
    EXPECT_EQ(g.Data.CurrentRoundData->GameState->Prize, 200);
    EXPECT_FALSE(g.Data.CurrentRoundData->RoundResult);  // the open round has no result

    // Goes through the accessor, whereas other tests read Data.GameStatus directly.
    const NW::GameStatus s = g.GetGameStatus();
    EXPECT_EQ(s.PossibleTimer, 15000);
    EXPECT_EQ(s.MainTimer, 12000);
    EXPECT_EQ(s.AlertTimer, 5000);
    EXPECT_EQ(s.RoundNumber, 3);
    EXPECT_EQ(s.WinningScore, 500);
    EXPECT_EQ(s.InstructionTimer, 3000);
    EXPECT_TRUE(s.IsLive);
    // Left empty while the game is running; the finished gallery game below shows it filled.
    EXPECT_FALSE(s.WinStatus);

    // The untyped view sees the same sides.
    const NW::IGameData& view = g;
    // The interface exposes scores through getters and needs no knowledge of the game's types, so
    // code that handles any game can use it.
    EXPECT_EQ(view.GetPlayer()->GetScore(), 120);
    EXPECT_EQ(view.GetOpponent()->GetScore(), 80);
}

TEST(LiveGameRecord, AsteroidFixtureDecodesBoardAndButtons) {
    const auto g = ReadReply<AsteroidGameData>("live_asteroid.json");
    EXPECT_EQ(g.type, "AsteroidGame");
    EXPECT_TRUE(g.IsBot);
    const auto& state = *g.Data.CurrentRoundData->GameState;
    EXPECT_EQ(state.AutoProgression, 2);
    EXPECT_EQ(state.DistanceTraveled, 14);
    ASSERT_EQ(state.NextAsteroids.Count(), 3u);
    EXPECT_EQ(state.NextAsteroids[1]->Type, "fuel");
    EXPECT_FALSE(state.NextAsteroids[1]->IsYours);
    // Amounts are signed: an asteroid can carry a negative value.
    EXPECT_EQ(state.NextAsteroids[2]->Value, -10);

    const auto& ps = *g.Data.Player->CurrentRoundData->PlayerState;
    EXPECT_EQ(ps.Fuel, 3);
    EXPECT_EQ(ps.Type, 1);
    EXPECT_EQ(ps.Buttons[2]->Index, 0);  // a button without "index" gets 0
    EXPECT_FALSE(g.Data.Player->PreviousRoundData);
    EXPECT_FALSE(g.Data.PreviousRoundData);  // not sent

    // "alertTimer" and "winStatus" absent in a converted status block: no value, not -1.
    EXPECT_EQ(g.Data.GameStatus.MainTimer, 9000);
    EXPECT_FALSE(g.Data.GameStatus.AlertTimer);
    EXPECT_FALSE(g.Data.GameStatus.WinStatus);
}

TEST(LiveGameRecord, MiningFixtureDecodesLanesDeflectionAndEmptiedOptionals) {
    const auto g = ReadReply<MiningGameData>("live_ombrith.json");
    const auto& prev = *g.Data.PreviousRoundData->GameState;
    // Comparing the whole list checks the count and the order together with the values.
    EXPECT_EQ(prev.Lanes, (Quorvel::List<std::int64_t>{10, 20, 30, 40}));
    EXPECT_EQ(prev.Prize, 60);
    EXPECT_EQ(prev.DroppedLane, 1);
    // The deflection is optional and must be tested first; the current round below has none.
    ASSERT_TRUE(prev.DeflectionData);
    EXPECT_EQ(prev.DeflectionData->Lane, 2);
    EXPECT_EQ(prev.DeflectionData->Direction, Mining::DeflectionDirections::Right);

    // The open round sends less than the finished one, which brings out the difference between a
    // null and an absent field.
    const auto& now = *g.Data.CurrentRoundData->GameState;
    EXPECT_FALSE(now.Prize);        // JSON null empties it
    EXPECT_FALSE(now.DroppedLane);  // JSON null empties it
    EXPECT_EQ(now.WinningLane, 0);  // absent keeps the constructor's 0
    EXPECT_FALSE(now.DeflectionData);

    EXPECT_EQ(g.Data.Player->CurrentRoundData->Interaction->Value, 3);
    EXPECT_TRUE(g.Data.Player->CurrentRoundData->PlayerState->IsAttacker);
    EXPECT_TRUE(g.Data.Opponent->RequiresAction);
}

TEST(LiveGameRecord, ShootingGalleryFixtureDecodesPrizesAndFinalStatus) {
    const auto g = ReadReply<GalleryGameData>("live_shooting_gallery.json");
    EXPECT_EQ(g.Status, "complete");
    EXPECT_FALSE(g.BotPlayDisabled);  // absent
    // The first upcoming prize of the previous round, 110, is the prize of this round, and no
    // further prizes are left.
    const auto& state = *g.Data.CurrentRoundData->GameState;
    ASSERT_TRUE(state.Prize);
    EXPECT_EQ(state.Prize->Value, 110);
    EXPECT_TRUE(state.Prize->IsMystery);
    EXPECT_EQ(state.Prize->RoundNumber, 6);
    EXPECT_EQ(state.NextPrizes.Count(), 0u);
    EXPECT_EQ(state.MaxWater, 12);
    EXPECT_EQ(g.Data.PreviousRoundData->GameState->NextPrizes[0].Value, 110);
    EXPECT_TRUE(g.Data.PreviousRoundData->RoundResult->IsTie);
    EXPECT_EQ(g.Data.Player->CurrentRoundData->PlayerState->Water, 2);
    EXPECT_EQ(g.Data.Opponent->PreviousRoundData->Interaction->Value, 5);
    // Keys in another casing ("IsGameOver", "IsWinner") still match.
    EXPECT_TRUE(g.Data.GameStatus.IsGameOver);
    EXPECT_TRUE(g.Data.GameStatus.IsWinner);
    EXPECT_EQ(g.Data.GameStatus.WinStatus, "playerWonOnScore");
}

// The template game's state and result carry nothing to compare, so their presence is what gets
// checked.
TEST(LiveGameRecord, TemplateFixtureDecodesEmptyStateAndResult) {
    const auto g = ReadReply<TemplateGameData>("live_template.json");
    EXPECT_EQ(g.type, "TemplateGame");
    ASSERT_TRUE(g.Data.CurrentRoundData->GameState);
    ASSERT_TRUE(g.Data.CurrentRoundData->RoundResult);  // {} is a result, unlike null
    EXPECT_EQ(g.Data.Player->CurrentRoundData->PlayerState->Buttons[1]->Value, 20);
    EXPECT_FALSE(g.Data.Player->PlayerHasLoadedGame);
}

TEST(LiveGameRecord, EmptyOrBareValueLeavesAResetRecordUnchanged) {
    // None of these values supplies a field, and none may raise an error, not even those that are
    // not objects.
    for (const char* data : {"{}", "5", "\"text\"", "null", "[]"}) {
        SCOPED_TRACE(data);
        const auto g = ReadData<MagnetGameData>(data);
        EXPECT_FALSE(g.Id);
        EXPECT_EQ(g.Timestamp, NW::NWNulls::DATETIME);
        // After a reset, numbers hold -1 and references are empty, so -1 stands for a value that
        // was never received.
        EXPECT_EQ(g.Level, -1);
        EXPECT_EQ(g.LevelValue, -1);
        EXPECT_FALSE(g.Data.Player);
        EXPECT_FALSE(g.Data.CurrentRoundData);
        EXPECT_EQ(g.Data.GameStatus.MainTimer, -1);  // reset: -1, holding a value
        EXPECT_EQ(g.Data.GameStatus.RoundNumber, -1);
    }
}

TEST(LiveGameRecord, DataNullOrEmptyKeepsTheResetTreeAndDataWithoutStatusGivesZeros) {
    // Neither form of "data" may touch the status, so it keeps the -1 values of the reset.
    for (const char* data : {R"({"id":"a","data":null})", R"({"id":"a","data":{}})"}) {
        const auto g = ReadData<MagnetGameData>(data);
        EXPECT_EQ(g.Id, "a");
        EXPECT_EQ(g.Data.GameStatus.MainTimer, -1);
    }
    // One field inside "data" is enough for the status to be rebuilt, although no status was sent.
    // The round number goes from -1 to 0 and the timers go from holding -1 to holding no value, so
    // callers must not rely on -1 alone to detect a missing status.
    const auto g = ReadData<MagnetGameData>(R"({"id":"a","data":{"player":{"score":4}}})");
    EXPECT_EQ(g.Data.Player->Score, 4);
    EXPECT_EQ(g.Data.GameStatus.RoundNumber, 0);
    EXPECT_FALSE(g.Data.GameStatus.MainTimer);
    EXPECT_FALSE(g.Data.GameStatus.AlertTimer);
    EXPECT_FALSE(g.Data.GameStatus.WinStatus);
}

// The magnet reply sets both flags to true, so it is visible that they outlive the reset while the
// id, the sides and the scores do not.
TEST(LiveGameRecord, ResetKeepsBotPlayDisabledAndIsLive) {
    auto g = ReadReply<MagnetGameData>("live_magnet.json");
    g.ResetState();
    EXPECT_TRUE(g.BotPlayDisabled);
    EXPECT_TRUE(g.Data.GameStatus.IsLive);
    EXPECT_FALSE(g.Id);
    EXPECT_FALSE(g.Data.Player);
    EXPECT_EQ(g.Data.GameStatus.WinningScore, -1);
}

TEST(LiveGameRecord, CopiesShareSidesAndGameObjects) {
    const auto g = ReadReply<MagnetGameData>("live_magnet.json");
    auto copy = g;
    // Copying the record copies the reference to the side, not the side. The change made through
    // the copy shows up in g even though g is const, so a caller that needs an independent record
    // must not rely on plain copying.
    copy.Data.Player->SetScore(999);
    EXPECT_EQ(g.Data.Player->Score, 999);
}

TEST(LiveGameRecord, DataOfTheWrongKindFailsNamingWhere) {
    struct Case {
        const char* data;
        const char* path;
    };
    // In the paths the first "data" is the envelope's key and the second is the record's own. The
    // path stops at the value that has the wrong kind: a player sent as a list is reported at the
    // player, a bad score one level deeper.
    for (const Case& c : {
             Case{R"({"data":{"player":[1]}})", "data.data.player"},
             Case{R"({"data":{"player":{"score":"lots"}}})", "data.data.player.score"},
             Case{R"({"data":{"currentRoundData":{"gameState":{"prize":{}}}}})",
                  "data.data.currentRoundData.gameState.prize"},
             Case{R"({"data":[{"x":1}]})", "data.data"},
         }) {
        SCOPED_TRACE(c.data);
        try {
            ReadData<MagnetGameData>(c.data);
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "expected a failure";
        } catch (const NW::JsonReadException& e) {
            EXPECT_EQ(e.Path(), c.path);
        }
    }
}

TEST(LiveGameRecord, IsNeverWritten) {
    // An empty record is enough, since refusing to write does not depend on the contents.
    MagnetGameData g{};
    EXPECT_THROW(g.ToJson(), NW::NotImplementedException);
    NW::GameStatus s{};
    EXPECT_THROW(s.ToJson(), NW::NotImplementedException);
    EXPECT_THROW(s.FromJson(nullptr), NW::NotImplementedException);
}

TEST(GameEvents, WriteTheirBodies) {
    // The bodies are compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(boost::json::serialize(NW::GameLoadedEvent{}.ToJson()),
              R"({"event":{"type":"finishedLoading"}})");
    EXPECT_EQ(boost::json::serialize(NW::AckResultEvent{}.ToJson()), R"({"event":{"type":"ackResult"}})");
    NW::BeginRoundTimerEvent begin(3);
    EXPECT_EQ(boost::json::serialize(begin.ToJson()),
              R"({"event":{"type":"beginRoundTimer","data":{"round":3}}})");
    // A reset event can still be written; its body then carries round -1.
    begin.ResetState();
    EXPECT_EQ(begin.ToJson()->at("event").at("data").at("round"), -1);
    EXPECT_THROW(begin.FromJson(nullptr), NW::NotImplementedException);

    // The first argument is the round and the second the answer's data. Both fall back to -1 on
    // reset, and the object keeps its shape.
    NW::NWGameAnswer answer(2, 6);
    EXPECT_EQ(boost::json::serialize(answer.ToJson()), R"({"answer":{"round":2,"data":6}})");
    answer.ResetState();
    EXPECT_EQ(boost::json::serialize(answer.ToJson()), R"({"answer":{"round":-1,"data":-1}})");
    EXPECT_THROW(answer.FromJson(nullptr), NW::NotImplementedException);
}
