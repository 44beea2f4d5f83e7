// The match's answer to each class of server failure, against the local
// server's fault flags: a retried failure, one that goes through recovery,
// and one that ends the match.

#include "src/Games/Shared/GameStateMachine.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "tests/src/Games/Shared/MatchFixture.h"

namespace MatchTests {

namespace {

struct FailureCase {
    const char* name;
    std::vector<std::string> fail;
    std::string gameId;  // empty: the match the server makes
    bool recovers;
    bool playedToTheEnd;
    const char* logged;
};

// The event post goes out with the request pipeline's own two attempts, so
// every failed call of the match takes two answers of the fault.
const FailureCase FAILURE_CASES[] = {
    {"retry", {"/games/match-1/event=503,2"}, "", false, true, "Data Response: ErrorRetry"},
    {"recover", {"/games/match-1/event=503,6"}, "", true, true, "Data Response: ErrorFailed"},
    {"exit", {}, "match-404", false, false, "Data Response: ErrorGameOver"},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

struct FailurePolicy : MatchRun, ::testing::WithParamInterface<FailureCase> {};

}  // namespace

TEST_P(FailurePolicy, EachFailureClassHasItsOwnEnd) {
    const FailureCase& c = GetParam();
    Quorvel::TestSupport::LocalServerOptions options;
    options.fail = c.fail;
    StartClient(options);
    const int gamesBefore = Engine::Preferences::GetInt("gamesBeforeAd", 0);
    RequestMatch(Net::UserPlaySessionType::live);
    if (!c.gameId.empty()) Common::StateData::ActiveGameData->LoadedGameId = c.gameId;
    EnterMatch();
    auto runner = Games::Common::GameRunner::ActiveGameRunner();
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_GE(Logged(c.logged), 1);
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), c.recovers ? 1 : 0);
    EXPECT_EQ(Logged("Entering: StateEndStandardGame"), c.playedToTheEnd ? 1 : 0);
    EXPECT_EQ(runner->GameData() && runner->GameData()->GetGameStatus().IsGameOver, c.playedToTheEnd);
    EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", 0), gamesBefore + 1)
        << "every end counts the game";
    if (HasFailure()) DumpLog();
}

INSTANTIATE_TEST_SUITE_P(Classes, FailurePolicy, ::testing::ValuesIn(FAILURE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchRun, AServerThatKeepsFailingTheRecordEndsInRecoveryAndThenTheExit) {
    Quorvel::TestSupport::LocalServerOptions options;
    options.fail = {"/games/match-1=503"};
    StartClient(options);
    RequestMatch(Net::UserPlaySessionType::live);
    EnterMatch();
    ASSERT_TRUE(PlayToTheEnd(900)) << "the match is left instead of polling forever";
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 1);
    EXPECT_EQ(Logged("Recovery Attempt: 15"), 1);
    EXPECT_EQ(Logged("Recovery Attempt: 16"), 0);
    if (HasFailure()) DumpLog();
}

TEST_F(MatchRun, ADisconnectMidRoundIsRecoveredAndTheMatchGoesOn) {
    Quorvel::TestSupport::LocalServerOptions options;
    // While the player waits for the bot, the record's reads lose their
    // connection: more than the poll's own retries, then the line comes back.
    options.fail = {"/games/match-1=0,19"};
    StartClient(options);
    RequestMatch(Net::UserPlaySessionType::live);
    EnterMatch();
    std::string overlayText;
    EXPECT_TRUE(PlayUntil([&] {
        if (auto* screens = manager ? manager->ScreenManager() : nullptr) {
            if (auto* loading = screens->CurrentLoadingScreen(); loading && loading->textElement)
                overlayText = loading->textElement->GetText();
        }
        return manager && manager->pauses == 1;
    }));
    if (HasFailure()) DumpLog();
    EXPECT_TRUE(manager && manager->IsDisconnected());
    ASSERT_TRUE(PlayUntil([this] { return Logged("Recovery End: ") > 0; }));
    auto* recover = static_cast<Games::Common::StateRecoverGame*>(
        manager->StateMachine()->GetGameState(GameStateType::RecoverGame));
    EXPECT_GT(recover->RecoverAttempts(), 0)
        << "the count is kept until the match plays on past the round it recovered into";
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(overlayText, "Connection lost.\nRetrying...");
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 1);
    EXPECT_EQ(Logged("Recovery Start: StatePrepareStandardRound"), 1);
    EXPECT_EQ(Logged("Entering: StateEndStandardGame"), 1);
    if (HasFailure()) DumpLog();
}

// A presentation step that never ends (here the disconnect overlay that the
// first state after a recovery removes) is bounded: the state fails into a
// second recovery instead of holding the match for ever, and the match goes on.
TEST_F(MatchRun, APresentationStepThatNeverEndsLeadsToRecoveryNotAStall) {
    Quorvel::TestSupport::LocalServerOptions options;
    options.fail = {"/games/match-1=0,19"};
    StartClient(options);
    Games::Common::GameState::PresentationLimitSeconds = 5;
    RequestMatch(Net::UserPlaySessionType::live);
    EnterMatch();
    ASSERT_TRUE(PlayUntil([&] { return manager && manager->pauses == 1; }));
    manager->overlayNeverGoes = true;
    ASSERT_TRUE(
        PlayUntil([this] { return Logged("RemoveDisconnectOverlay did not finish within 5 s") > 0; }));
    manager->overlayNeverGoes = false;
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 2) << "the bounded step failed into recovery once";
    EXPECT_EQ(Logged("Entering: StateEndStandardGame"), 1);
    if (HasFailure()) DumpLog();
}

TEST_F(MatchRun, AnAnswerWhoseReplyIsLostIsNotSentAgain) {
    Quorvel::TestSupport::LocalServerOptions options;
    // The server takes every answer at once but holds its reply far past the
    // client's two-second time-out: the reply is lost, the answer is not,
    // whatever the load on the machine. The next read of the record shows it.
    options.extraArgs = {"--delay-reply", "/games/match-1/answer=10000"};
    StartClient(options);
    RequestMatch(Net::UserPlaySessionType::live);
    EnterMatch();
    ASSERT_TRUE(PlayToTheEnd(600));
    EXPECT_GE(Logged("Error encountered when attempting to submit answer"), 1) << "the replies were lost";
    EXPECT_EQ(Logged("Error encountered when attempting to submit answer"), presses)
        << "one lost reply per round, each answer then found in the record";
    // The server refuses a second answer for a round with 400.
    EXPECT_EQ(Logged("attempting to submit answer. Status code: 400"), 0) << "no answer went twice";
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 0);
    EXPECT_EQ(Logged("Entering: StateEndStandardGame"), 1);
    if (HasFailure()) DumpLog();
}

}  // namespace MatchTests
