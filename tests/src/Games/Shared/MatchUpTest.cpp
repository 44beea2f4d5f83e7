// A match-up (challenge) of the template game: a turn, the way back to the
// match-ups while the opponent has not moved, and the re-entry that shows
// the previous round's result first.

#include "src/Games/Shared/States/MatchUpGameStates.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "tests/src/Games/Shared/MatchFixture.h"

namespace MatchTests {

namespace {
using Record = TestTemplateManager::Record;

Record ReadMatch(Engine::TestHost& host, const std::shared_ptr<Net::INetworkApi>& api,
                 const std::string& id) {
    return host.Run(api->ExecuteRequest(std::make_shared<Net::Requests::GetGameDataRequest<Record>>(id)));
}
}  // namespace

TEST_F(MatchRun, AMatchUpTurnIsPlayedAndTheNextOpeningShowsThePreviousRoundFirst) {
    StartClient();
    RequestMatch(Net::UserPlaySessionType::challenge);
    const std::string id = *Common::StateData::ActiveGameData->LoadedGameId;
    const auto session = Common::StateData::ActiveGameData->SessionId;
    EnterMatch();

    // The turn: the player answers round 1 and waits behind the panel.
    ASSERT_TRUE(PlayUntil([this] {
        return manager &&
               manager->OptionPanel().messageText ==
                   Games::Common::StateTransitionMatchUpRound::WAITING_TEXT &&
               Logged("Data Response: OkNoChange") > 0;
    })) << "the player waits for the opponent";
    EXPECT_EQ(manager->OptionPanel().buttonText, "Back to Matchups");
    EXPECT_EQ(presses, 1);
    const int gamesBefore = Engine::Preferences::GetInt("gamesBeforeAd", 0);
    manager->PressOptionPanelButton();
    ASSERT_TRUE(host.RunUntil([this] { return MatchLeft(); }, 30)) << "the panel's button leaves the match";
    EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", 0), gamesBefore + 1);

    // The opponent moves while the player is away.
    Record seen = ReadMatch(host, Api(), id);
    while (seen.Data.GameStatus.RoundNumber < 2) seen = ReadMatch(host, Api(), id);
    ASSERT_TRUE(seen.Data.Player);
    EXPECT_EQ(seen.Data.Player->Score + seen.Data.Opponent->Score <= 1, true);

    // The next opening shows round 1's result first, then the match goes on.
    PrepareMatch(id, session, Net::UserPlaySessionType::challenge);
    EnterMatch();
    ASSERT_TRUE(host.RunUntil(
        [this] {
            return manager && manager->OptionPanel().messageText == "Previous round results are ready!";
        },
        30));
    EXPECT_EQ(manager->OptionPanel().buttonText, "See Opponent's Choice");
    ASSERT_TRUE(host.RunUntil([this] { return manager->previousRoundsShown == 1; }, 30));
    EXPECT_TRUE(Games::Common::MatchUpGameState::IsReplayingPreviousRound);
    manager->PressOptionPanelButton();
    ASSERT_TRUE(PlayToTheEnd()) << "the match-up is played to its end";
    EXPECT_FALSE(Games::Common::MatchUpGameState::IsReplayingPreviousRound);
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 0);
    EXPECT_EQ(Logged("Could not ack"), 0) << "the result was acknowledged";
    EXPECT_EQ(Logged("attempting to submit answer. Status code: 400"), 0);
    if (HasFailure()) DumpLog();
}

// The opponent takes long over their turn (the bot never answers round 1):
// the poll goes on past 240 repeats, ten minutes, with no recovery, as long
// as the match is open.
TEST_F(MatchRun, AWaitForTheOpponentPollsOnPast240RepeatsWithoutRecovery) {
    ::Quorvel::TestSupport::LocalServerOptions options;
    options.extraArgs = {"--bot-skips", "1"};
    StartClient(options);
    RequestMatch(Net::UserPlaySessionType::challenge);
    EnterMatch();
    // Counted as the lines come, not by reading the whole log every frame.
    std::size_t read = 0;
    int noChange = 0;
    ASSERT_TRUE(PlayUntil(
        [&] {
            for (; read < log.lines.size(); ++read)
                noChange += log.lines[read].text.find("Data Response: OkNoChange") != std::string::npos;
            return noChange > 250;
        },
        1200))
        << "polls seen: " << noChange;
    EXPECT_EQ(presses, 1) << "the player's turn was played";
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 0) << "a long wait is no failure";
    EXPECT_TRUE(SceneIs("Game")) << "the match is still open";
    EXPECT_TRUE(Games::Common::GameRunner::ActiveGameRunner());
    if (HasFailure()) DumpLog();
}

TEST_F(MatchRun, AFailingStepInAStatesEntryLeadsToRecoveryNotAStall) {
    StartClient();
    RequestMatch(Net::UserPlaySessionType::challenge);
    EnterMatch();
    // The match-up's await resets the input when it is entered.
    manager->failResetInteractionOnce = true;
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(Logged("Exception in game"), 1);
    EXPECT_EQ(Logged("Entering: StateRecoverGame"), 1);
    EXPECT_EQ(Logged("Recovery Start: "), 1);
    auto runner = Games::Common::GameRunner::ActiveGameRunner();
    if (HasFailure()) DumpLog();
}

}  // namespace MatchTests
