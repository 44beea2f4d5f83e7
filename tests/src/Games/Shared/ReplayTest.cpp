// Replays: a finished match watched round by round, and a replay whose data
// cannot be fetched.

#include "src/Games/Shared/States/WatchableGameStates.h"
#include "tests/src/Games/Shared/MatchFixture.h"

namespace MatchTests {

// Runs two watchable sessions through the match fixture until the match is left. The first presses
// the option panel's button in each state that offers one; the second opens a match that is still
// being played, so its data fetch fails. Both compare the stored gamesBeforeAd count with its
// value at the start: a watched replay adds one, a failed one adds nothing.
TEST_F(MatchRun, AFinishedMatchIsWatchedRoundByRoundToItsExit) {
    StartClient();
    const int gamesBefore = Engine::Preferences::GetInt("gamesBeforeAd", 0);
    PrepareMatch("replay-1", std::nullopt, Net::UserPlaySessionType::watchable);
    EnterMatch();
    int nextRounds = 0;
    bool exitShown = false;
    std::string exitMessage;
    // The state run the viewer last tapped in, held weakly: a later run at the
    // same address is another run.
    std::weak_ptr<const Games::Common::GameStateRun> tapped;
    // The condition also does the viewer's tapping, and it ends the wait only through MatchLeft,
    // once the manager or its state is gone.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (!manager || !manager->CurrentGameState()) return MatchLeft();
            const auto& run = manager->CurrentGameState()->CurrentRun();
            const auto& panel = manager->OptionPanel();
            const auto type = manager->CurrentGameStateType();
            // One tap per state run: the button may still show on later polls of the same run. An
            // expired run locks to null, which never equals the non-null run here.
            if (!run || run == tapped.lock()) return false;
            if (panel.buttonText == "NEXT ROUND" && type == GameStateType::AwaitInteraction) {
                ++nextRounds;
            } else if (panel.buttonText == "EXIT REPLAY" && type == GameStateType::EndGame) {
                exitShown = true;
                exitMessage = panel.messageText;
            } else {
                return false;
            }
            // Stored before the press, since run is a reference into the manager's state and the
            // press may move that on.
            tapped = run;
            manager->PressOptionPanelButton();
            return false;
        },
        120));
    auto& active = Common::StateData::ActiveGameData;
    EXPECT_FALSE(active) << "the shell took the match over";
    EXPECT_TRUE(exitShown);
    EXPECT_EQ(exitMessage, "") << "the seeded replay was decided on score";
    EXPECT_GE(nextRounds, 3) << "every round waits for the viewer";
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 0);
    EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", 0), gamesBefore + 1);
    if (HasFailure()) DumpLog();
}

TEST_F(MatchRun, AReplayWhoseDataCannotBeFetchedLeavesWithoutRecovery) {
    StartClient();
    const int gamesBefore = Engine::Preferences::GetInt("gamesBeforeAd", 0);
    RequestMatch(Net::UserPlaySessionType::live);  // running, so it cannot be watched
    // RequestMatch has to come first, because the id is read from the active game data.
    PrepareMatch(*Common::StateData::ActiveGameData->LoadedGameId, std::nullopt,
                 Net::UserPlaySessionType::watchable);
    EnterMatch();
    ASSERT_TRUE(host.RunUntil([this] { return MatchLeft(); }, 60));
    EXPECT_EQ(Logged("Could not retrieve game data for id: match-1"), 1);
    EXPECT_EQ(Logged("Entering: StatePrepareWatchableRound"), 0);
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 0);
    EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", 0), gamesBefore)
        << "a failed replay is not counted";
    if (HasFailure()) DumpLog();
}

}  // namespace MatchTests
