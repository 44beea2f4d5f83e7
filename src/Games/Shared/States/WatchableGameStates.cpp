/*
 * Plays a finished match back using the viewer's selections in place of game input. Loading
 * fetches the replay's data and prepares the board; each round is then prepared, shown as ended,
 * held until the option panel is used, and resolved from newly requested data. That data decides
 * between another round and the end. The last panel is shown from the end state's OnExit, after
 * the winner has been presented.
 */
#include "src/Games/Shared/States/WatchableGameStates.h"

#include <algorithm>
#include <cctype>

#include "src/Games/Shared/GameManager.h"

namespace Quorvel::Games::Common {

namespace {
constexpr int LOAD_WAIT_MS = 100;

// The size test comes first because std::equal reads b for the full length of a. The casts matter
// because tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

Engine::Task<void> StateLoadWatchableGame::OnExecute(Run& run) {
    co_await RequestWatchableGameData(run);
    SetUsers();
    co_await Present(run, gameManager.BeginGame(), "BeginGame");
    if (!HasValidGameData()) co_await RequestGameData(run);
    co_await Wait(run, LOAD_WAIT_MS);
    co_await Present(run, gameManager.RemoveInstructions(), "RemoveInstructions");
    co_await Present(run, gameManager.FinishLoadingGame(), "FinishLoadingGame");
    // Without valid data NextGameState keeps what it holds, such as the EndGame set by
    // OnGameRequestErrorGameOver.
    if (HasValidGameData()) {
        co_await Present(run, gameManager.PrepareGame(true), "PrepareGame");
        gameManager.MarkGamePrepared();
        run.NextGameState = GameStateType::PrepareRound;
    }
}

Engine::Task<bool> StateLoadWatchableGame::OnGameRequestErrorGameOver(Run& run) {
    run.NextGameState = GameStateType::EndGame;
    co_return false;
}

Engine::Task<void> StatePrepareWatchableRound::OnExecute(Run& run) {
    co_await Present(run, gameManager.PrepareRound(), "PrepareRound");
    if (!gameManager.IsShowingAsFirstPerson()) gameManager.SetRoundText();
    run.NextGameState = GameStateType::AwaitInteraction;
}

Engine::Task<void> StateAwaitInteractionWatchableGame::OnExecute(Run& run) {
    // The panel is filled before EndRound is presented, so its button is set up by the time the
    // selection is awaited.
    gameManager.SetOptionPanel("", "NEXT ROUND", nullptr, false);
    co_await Present(run, gameManager.EndRound(true), "EndRound");
    co_await gameManager.AwaitOptionPanelSelection();  // the viewer's own time
    if (!gameManager.IsShowingAsFirstPerson())
        co_await Present(run, gameManager.OnForceInteraction(), "OnForceInteraction");
    run.NextGameState = GameStateType::TransitionRound;
}

Engine::Task<void> StateTransitionWatchableRound::OnExecute(Run& run) {
    // The request must come first: ResolveRound and the IsGameOver test below both work from the
    // data it brings.
    co_await RequestGameData(run);
    ThrowIfCancelled(run);
    co_await Present(run, gameManager.ResolveRound(), "ResolveRound");
    ThrowIfCancelled(run);
    run.NextGameState = IsGameOver() ? GameStateType::EndGame : GameStateType::PrepareRound;
}

Engine::Task<void> StateEndWatchableGame::OnExecute(Run& run) {
    co_await Present(run, gameManager.WinnerFound(), "WinnerFound");
    run.NextGameState = GameStateType::None;
}

Engine::Task<void> StateEndWatchableGame::OnExit(Run& run) {
    run.LeaveGameOnExit = true;
    const std::string winStatus = gameManager.GameStatus().WinStatus.value_or("");
    // These three statuses mean the match ran to a score, so no explanation is shown; any other
    // status shows TIMED_OUT_TEXT.
    const bool scoreReached = EqualsIgnoringCase(winStatus, "OpponentWonOnScore") ||
                              EqualsIgnoringCase(winStatus, "PlayerWonOnScore") ||
                              EqualsIgnoringCase(winStatus, "ScoreTie");
    gameManager.SetOptionPanel(scoreReached ? "" : TIMED_OUT_TEXT, "EXIT REPLAY", nullptr, false);
    // OnExit does not complete until the viewer makes a selection, which keeps the final board up
    // until then.
    co_await gameManager.AnimateOptionsPaneIn();
    co_await gameManager.AwaitOptionPanelSelection();
}

}  // namespace Quorvel::Games::Common
