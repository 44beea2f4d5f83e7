// Leaving a match mid-round: every step of the leave runs, even when one of
// them fails or the disconnect overlay never goes.

#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "tests/src/Games/Shared/MatchFixture.h"

namespace MatchTests {

namespace {
// A player whose picture cannot be read: releasing it fails.
struct BrokenPictureUser : Net::NWPublicUser {
    // Throws inside the leave's picture step, which is what produces the "pictures failed" line
    // counted in the test.
    std::optional<std::string> GetPictureURL() const override { throw std::runtime_error("no picture"); }
};
}  // namespace

TEST_F(MatchRun, LeavingMidRoundCompletesEveryStep) {
    StartClient();
    RequestMatch(Net::UserPlaySessionType::live);
    EnterMatch();
    // Otherwise Watch would press a button as soon as the round opens, and the leave would no
    // longer start from a waiting player.
    autoPress = false;
    ASSERT_TRUE(PlayUntil([this] { return manager && manager->CanInteract; }))
        << "the first round waits for the player";
    // Taken before the leave, because ActiveGameRunner is empty once MatchLeft holds and the game
    // data is still read at the end.
    auto runner = Games::Common::GameRunner::ActiveGameRunner();
    auto player = std::make_shared<BrokenPictureUser>();
    player->Username = "localplayer";
    manager->SetUsers(player, manager->OpponentUser());
    // The overlay's removal now awaits a task that never completes, so the leave finishes only if
    // it stops waiting by itself.
    manager->overlayNeverGoes = true;
    // A scale other than 1.0 is needed for the reset checked below to prove anything.
    Engine::Time::SetTimeScale(Games::Common::GameState::FAST_TIME_SCALE);
    auto* state = manager->CurrentGameState();
    // The run is fetched before LeaveGame, so the check looks at the one that was active. No frame
    // passes between that call and the next two expectations, so both effects must happen
    // synchronously.
    auto run = state->CurrentRun();
    manager->LeaveGame();
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0) << "the time scale goes back first";
    EXPECT_TRUE(run->IsCancelled()) << "the running state is cancelled at once";
    ASSERT_TRUE(host.RunUntil([this] { return MatchLeft(); }, 30))
        << "the leave finishes despite the overlay";
    EXPECT_EQ(Logged("Leaving the match: pictures failed"), 1);
    EXPECT_EQ(Logged("the disconnect overlay did not go"), 1);
    EXPECT_EQ(Logged("Exiting TemplateGame"), 1) << "the steps after the failures ran";
    // Leaving early must not mark the match as over; a runner without data passes as well.
    EXPECT_FALSE(runner->GameData() && runner->GameData()->GetGameStatus().IsGameOver);
    EXPECT_EQ(Games::Common::EventManager::Instance().ListenerCount(Games::Common::GameEvents::TimerComplete),
              0u);
    if (HasFailure()) DumpLog();
}

}  // namespace MatchTests
