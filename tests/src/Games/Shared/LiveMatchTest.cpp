// A live match of the template game from the load to the shell, against the
// local server's bot.

#include "tests/src/Games/Shared/MatchFixture.h"

namespace MatchTests {

TEST_F(MatchRun, ALiveMatchIsPlayedFromTheLoadToTheShell) {
    StartClient();
    // Preferences may already hold a count, so the test compares against this starting value
    // instead of a fixed number.
    const int gamesBefore = Engine::Preferences::GetInt("gamesBeforeAd", 0);
    RequestMatch(Net::UserPlaySessionType::live);
    EnterMatch();
    // Held from here on, since the active runner is gone when the match has been left and its
    // final status is read afterwards.
    auto runner = Games::Common::GameRunner::ActiveGameRunner();
    ASSERT_TRUE(runner);
    ASSERT_TRUE(PlayToTheEnd()) << "the match reaches its end and is left";
    if (HasFailure()) DumpLog();
    EXPECT_TRUE(matchFlagSeen) << "the loading screen knows a match runs";
    EXPECT_FALSE(Common::Views::LoadingScreen::IsMatchRunning()) << "and that it ended";
    ASSERT_TRUE(runner->GameData());
    const auto status = runner->GameData()->GetGameStatus();
    EXPECT_TRUE(status.IsGameOver);
    // With at most one point a round, three points take at least three rounds, and rounds without
    // a point only add to that.
    EXPECT_GE(status.RoundNumber, 3) << "a side needs three points";
    EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", 0), gamesBefore + 1);
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 0);
    EXPECT_EQ(Logged("Entering: StateEndStandardGame"), 1);
    // A round can show up as an unchanged poll or as a transition, so the two counts are added.
    // For three rounds, two polls and one transition are enough.
    EXPECT_GE(Logged("Data Response: OkNoChange") + Logged("Entering: StateTransitionStandardRound"),
              status.RoundNumber);
    EXPECT_EQ(Logged("Exiting TemplateGame"), 1);
    EXPECT_EQ(Games::Common::EventManager::Instance().ListenerCount(Games::Common::GameEvents::TimerComplete),
              0u)
        << "the match's timer listener went with it";
}

}  // namespace MatchTests
