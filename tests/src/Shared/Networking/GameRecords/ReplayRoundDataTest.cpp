/*
 * Checks how a recorded mini-game is read and then cut into single rounds. A fixture is read into
 * a MagnetReplay, ReplayOf places it in an ActiveGameData, and MagnetRound builds the live view of
 * one round for a given index. Finished and unfinished replays follow different rules for the
 * status, the timers and the highest index allowed. The slices share inner objects with the stored
 * replay, and a failed slice must leave that replay as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "src/Shared/Networking/GameRecords/GameRecordFixtures.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"

using namespace GameRecordTests;

namespace {

// Wraps a replay the way the slicing calls expect it. make_shared stores a copy of the record, so
// a test must change its replay's own status before calling this; later changes to it are not
// seen.
NW::ActiveGameData ReplayOf(const MagnetReplay& replay) {
    NW::ActiveGameData a;
    a.LoadedGameId = replay.Id;
    a.GameType = "MagnetGame";
    a.PlaySessionType = NW::UserPlaySessionType::watchable;
    a.WatchableGameData = std::make_shared<MagnetReplay>(replay);
    return a;
}

}  // namespace

TEST(ReplayRecord, FixtureDecodesUsersSidesRoundsAndStatus) {
    const auto r = ReadReply<MagnetReplay>("replay_magnet.json");
    EXPECT_EQ(r.Id, "g-replay-9001");
    EXPECT_EQ(r.type, "MagnetGame");
    EXPECT_EQ(r.Level, 5);
    EXPECT_TRUE(r.BotPlayDisabled);
    EXPECT_TRUE(r.IsFollowingPlayer);
    EXPECT_EQ(r.RoundsAvailable(), 3);

    // Briefs are bound by member name, so the balance is read too.
    EXPECT_EQ(r.PlayerUser().Username, "quickfox");
    EXPECT_EQ(r.PlayerUser().Account, 4200);
    EXPECT_EQ(r.OpponentUser().Rank, 9);

    EXPECT_EQ(r.Player()->GetScore(), 330);
    EXPECT_EQ(r.Opponent()->GetScore(), 150);
    const auto& opponentRounds = r.Data.Players[1]->RoundData;
    ASSERT_EQ(opponentRounds.Count(), 3u);
    // The opponent made no move in the second round, so its Interaction is empty. The slicing
    // tests rely on this round.
    EXPECT_FALSE(opponentRounds[1]->Interaction);
    EXPECT_EQ(r.Data.RoundData[2]->GameState->Prize, 200);
    EXPECT_TRUE(r.GameStatus().IsGameOver);
    EXPECT_EQ(r.GameStatus().WinStatus, "playerWonOnScore");
    // The replay record can only be read; writing it is not supported and throws.
    EXPECT_THROW(r.ToJson(), NW::NotImplementedException);
}

TEST(ReplayRecord, MissingPartsAndReset) {
    const auto bare = ReadData<MagnetReplay>(R"({"id":"x","botPlayDisabled":true})");
    EXPECT_EQ(bare.RoundsAvailable(), 0);
    EXPECT_FALSE(bare.IsFollowingPlayer);
    // With no "data" object at all, the main timer holds the sentinel -1. When "data" is there but
    // has no status, as below, the timer is empty instead.
    EXPECT_EQ(bare.Data.GameStatus.MainTimer, -1);
    // With no users or sides to pick from, the accessors throw rather than return something empty.
    EXPECT_THROW(bare.PlayerUser(), std::out_of_range);
    EXPECT_THROW(bare.Player(), std::out_of_range);

    const auto noStatus = ReadData<MagnetReplay>(R"({"data":{"roundData":[]}})");
    EXPECT_EQ(noStatus.RoundsAvailable(), 0);  // empty array, same as none
    EXPECT_FALSE(noStatus.Data.GameStatus.MainTimer);
    EXPECT_EQ(noStatus.Data.GameStatus.RoundNumber, 0);

    auto r = ReadReply<MagnetReplay>("replay_magnet.json");
    // A reset clears the rounds and IsFollowingPlayer but leaves BotPlayDisabled as it was, so a
    // reused record can still carry the flag from its earlier reply.
    r.ResetState();
    EXPECT_TRUE(r.BotPlayDisabled);
    EXPECT_FALSE(r.IsFollowingPlayer);
    EXPECT_EQ(r.RoundsAvailable(), 0);
}

// One finished replay of three rounds, sliced at every index the match engine
// can ask for.
TEST(GetRoundData, SlicesAFinishedReplayRoundByRound) {
    const auto replay = ReadReply<MagnetReplay>("replay_magnet.json");
    const NW::ActiveGameData active = ReplayOf(replay);
    // Indexes count from 0 and round numbers from 1, so index 1 shows round 2 with round 1 before
    // it. At the ends the numbers stay within 1 and 3: index 0 has no earlier round and repeats
    // round 1, and index 3 repeats round 3.
    struct Case {
        int index;
        int current, previous;  // round numbers shown
        bool gameOver;
        int roundNumber;
        int playerScore, opponentScore;
    };
    for (const Case& c : {
             Case{0, 1, 1, false, 1, 100, 0},    // first: previous is the first round too
             Case{1, 2, 1, false, 2, 130, 150},  // middle
             Case{2, 3, 2, true, 3, 330, 150},   // last
             Case{3, 3, 3, true, 3, 330, 150},   // one past: the last round as the end; the record's number
         }) {
        // Adds the index to any failure message, since all four cases run the same checks.
        SCOPED_TRACE(c.index);
        const auto live = MagnetRound(active, c.index);
        EXPECT_EQ(live.Data.CurrentRoundData->RoundNumber, c.current);
        EXPECT_EQ(live.Data.PreviousRoundData->RoundNumber, c.previous);
        EXPECT_EQ(live.Data.GameStatus.IsGameOver, c.gameOver);
        EXPECT_EQ(live.Data.GameStatus.RoundNumber, c.roundNumber);
        // Both timers are 5 at each index here; an unfinished replay passes on its own timers
        // instead.
        EXPECT_EQ(live.Data.GameStatus.MainTimer, 5);
        EXPECT_EQ(live.Data.GameStatus.AlertTimer, 5);
        EXPECT_EQ(live.Data.Player->Score, c.playerScore);
        EXPECT_EQ(live.Data.Opponent->Score, c.opponentScore);
        EXPECT_EQ(live.Data.Player->CurrentRoundData->Score, c.playerScore);
        // The final outcome is present in every slice, even at index 0 where IsGameOver is still
        // false. These two values alone do not tell whether the shown game has ended.
        EXPECT_TRUE(live.Data.GameStatus.IsWinner);
        EXPECT_EQ(live.Data.GameStatus.WinStatus, "playerWonOnScore");
        // Header copied, bot play never disabled in a replayed round.
        EXPECT_EQ(live.Id, "g-replay-9001");
        EXPECT_EQ(live.LevelValue, 500);
        EXPECT_FALSE(live.BotPlayDisabled);
    }
}

TEST(GetRoundData, RoundWithoutAMoveRequiresActionAndSharesTheReplaysObjects) {
    const auto replay = ReadReply<MagnetReplay>("replay_magnet.json");
    const NW::ActiveGameData active = ReplayOf(replay);
    const auto live = MagnetRound(active, 1);
    // Index 1 is the round where the opponent has no Interaction, and that is what sets
    // RequiresAction.
    EXPECT_TRUE(live.Data.Opponent->RequiresAction);
    EXPECT_EQ(live.Data.Opponent->Score, 150);  // the round's score is still taken
    EXPECT_FALSE(live.Data.Player->RequiresAction);
    EXPECT_EQ(live.Data.Player->PreviousRoundData->Interaction->Button, 2);
    EXPECT_EQ(live.Data.Player->TimeStamp, replay.Data.Players[0]->TimeStamp);

    // The comparison uses the replay held by the active game, since that is the object the slice
    // was cut from.
    const auto& held = static_cast<const MagnetReplay&>(*active.WatchableGameData);
    // The game state and the interaction are the very same objects as in the stored replay, so a
    // change made through the live round would show up in the replay too.
    EXPECT_EQ(live.Data.CurrentRoundData->GameState, held.Data.RoundData[1]->GameState);
    EXPECT_EQ(live.Data.Player->CurrentRoundData->Interaction,
              held.Data.Players[0]->RoundData[1]->Interaction);
    // Fresh round and side objects, not the replay's.
    EXPECT_NE(static_cast<const void*>(live.Data.Player->CurrentRoundData.get()),
              static_cast<const void*>(held.Data.Players[0]->RoundData[1].get()));
}

TEST(GetRoundData, UnfinishedReplayKeepsTheRecordsStatus) {
    auto replay = ReadReply<MagnetReplay>("replay_magnet.json");
    replay.Data.GameStatus.IsGameOver = false;
    replay.Data.GameStatus.MainTimer = 9000;
    // Emptied to show that a missing timer stays missing and is not filled with 5.
    replay.Data.GameStatus.AlertTimer.reset();
    const NW::ActiveGameData active = ReplayOf(replay);
    // Both indexes report round 3, the number in the record. A finished replay would report 1 at
    // index 0. The extra step past the last round also exists for finished replays only, so index
    // 3 throws below.
    for (int index : {0, 2}) {
        const auto live = MagnetRound(active, index);
        EXPECT_FALSE(live.Data.GameStatus.IsGameOver);
        EXPECT_EQ(live.Data.GameStatus.RoundNumber, 3);
        EXPECT_EQ(live.Data.GameStatus.MainTimer, 9000);
        EXPECT_FALSE(live.Data.GameStatus.AlertTimer);
    }
    EXPECT_THROW(MagnetRound(active, 3), std::out_of_range);  // n on an unfinished replay
}

TEST(GetRoundData, FailsWithoutChangingAnything) {
    const auto replay = ReadReply<MagnetReplay>("replay_magnet.json");
    const NW::ActiveGameData active = ReplayOf(replay);
    EXPECT_THROW(MagnetRound(active, 4), std::out_of_range);  // n + 1 on a finished replay
    EXPECT_THROW(MagnetRound(active, -1), std::out_of_range);
    // The stored replay is of the MagnetGame type, so asking for another game's round fails on the
    // cast before any index matters.
    EXPECT_THROW(AsteroidRound(active, 0), std::bad_cast);  // another mini-game's record

    // No replay was loaded, so there is nothing to slice whatever the index.
    NW::ActiveGameData none;
    EXPECT_THROW(MagnetRound(none, 0), std::logic_error);

    // A side whose rounds are shorter than the game's reads, but cannot be sliced there.
    auto shortSide = ReadReply<MagnetReplay>("replay_magnet.json");
    // Takes the opponent's three rounds, drops the last and puts the other two back. Index 1 still
    // finds a round for each side; at index 2 the game has a round but the opponent does not, so
    // the slice throws.
    auto rounds = shortSide.Data.Players[1]->RoundData.Items();
    rounds.pop_back();
    shortSide.Data.Players[1]->RoundData = Quorvel::List(std::move(rounds));
    const NW::ActiveGameData shortActive = ReplayOf(shortSide);
    EXPECT_NO_THROW(MagnetRound(shortActive, 1));
    EXPECT_THROW(MagnetRound(shortActive, 2), std::out_of_range);

    // After the failed calls the stored replay still has its rounds, its bot flag and its finished
    // status.
    const auto& held = static_cast<const MagnetReplay&>(*active.WatchableGameData);
    EXPECT_EQ(held.RoundsAvailable(), 3);
    EXPECT_TRUE(held.BotPlayDisabled);
    EXPECT_TRUE(held.Data.GameStatus.IsGameOver);
}

// A new ActiveGameData has unknown session type and style, and neither a session nor a replay, so
// code can tell that no game is loaded.
TEST(ActiveGameData, StartsEmpty) {
    const NW::ActiveGameData a;
    EXPECT_EQ(a.PlaySessionType, NW::UserPlaySessionType::unknown);
    EXPECT_EQ(a.GameStyle, Quorvel::Games::Common::GameStyle::Unknown);
    EXPECT_FALSE(a.SessionId);
    EXPECT_FALSE(a.WatchableGameData);
}
