/*
 * Runs the rounds of a match-up, from loading to the final result. Each state awaits its
 * presentation steps, submits the events the round needs and writes its successor into the run.
 * Loading decides whether the previous round is shown again and keeps that in the shared
 * IsReplayingPreviousRound; the transition state reads the flag, resolves the replayed round and
 * clears it. Without a replay the path is load, prepare, await and transition, until the game is
 * over.
 */
#include "src/Games/Shared/States/MatchUpGameStates.h"

#include "engine/core/Runtime.h"
#include "src/Games/Shared/GameManager.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"
#include "src/Shared/Networking/Records/BeginRoundTimerEvent.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Games::Common {

namespace Net = Quorvel::Common::Networking;

namespace {
constexpr int LOAD_WAIT_MS = 100;
}

Engine::Task<void> StateLoadMatchUpGame::OnExecute(Run& run) {
    Quorvel::Common::StateData::ClearRecordedExceptions();
    co_await Present(run, gameManager.BeginGame(), "BeginGame");
    gameManager.SetGameEvent(std::make_shared<Net::GameLoadedEvent>());
    co_await SubmitGameEvent(run);
    // The response to the loaded event may already have brought the game data, so a separate
    // request is made only when it did not.
    if (!HasValidGameData()) co_await RequestGameData(run);
    // A match-up opened on a later round first shows the round played last,
    // unless the record says there is nothing to show again (the player
    // already answered this round, or must answer it at once).
    IsReplayingPreviousRound = gameManager.RoundNumber() > 1 && gameManager.ShouldReplayPreviousRound();
    co_await Wait(run, LOAD_WAIT_MS);
    // A replay rushes through its setup at five times the speed; the scale goes back to 1 before
    // the player is asked to choose.
    if (IsReplayingPreviousRound) Engine::Time::SetTimeScale(FAST_TIME_SCALE);
    co_await Present(run, gameManager.RemoveInstructions(), "RemoveInstructions");
    if (IsReplayingPreviousRound) {
        co_await Present(run, gameManager.PrepareGame(false), "PrepareGame");
        gameManager.MarkGamePrepared();
        gameManager.SetOptionPanel(
            "Previous round results are ready!", "See Opponent's Choice",
            [this] { Engine::Spawn(gameManager.AnimateOptionsPanelOut(), gameManager); }, false);
        co_await Present(run, gameManager.SetupPreviousRound(), "SetupPreviousRound");
        co_await Present(run, gameManager.FinishLoadingGame(), "FinishLoadingGame");
        Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
        // Awaited without Present because the player may take longer than the presentation limit.
        // When the result is false no successor is set, which leads to recovery.
        const bool selected = co_await gameManager.AwaitOptionPanelSelection();
        if (selected) run.NextGameState = GameStateType::TransitionRound;
        co_return;
    }
    co_await Present(run, gameManager.FinishLoadingGame(), "FinishLoadingGame");
    if (IsGameOver()) {
        run.NextGameState = GameStateType::EndGame;
    } else {
        co_await Present(run, gameManager.PrepareGame(false), "PrepareGame");
        gameManager.MarkGamePrepared();
        run.NextGameState = GameStateType::PrepareRound;
    }
    Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
}

void StatePrepareMatchUpRound::OnEnter(Run&) {
    Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
    // Whatever is taken here is dropped, so a press left from before this round is not carried
    // into it.
    gameManager.TakePendingInteraction();
}

Engine::Task<void> StatePrepareMatchUpRound::OnExecute(Run& run) {
    // The timer event is submitted before the round is presented, and PrepareRound waits for that
    // submission to end.
    if (RequiresRoundTimers()) {
        gameManager.SetGameEvent(std::make_shared<Net::BeginRoundTimerEvent>(gameManager.RoundNumber()));
        co_await SubmitGameEvent(run);
    }
    co_await Present(run, gameManager.PrepareRound(), "PrepareRound");
    // Round 1 relies on the FinishLoadingGame call of the load state; later rounds repeat it here.
    if (gameManager.RoundNumber() >= 2)
        co_await Present(run, gameManager.FinishLoadingGame(), "FinishLoadingGame");
    gameManager.SetRoundText();
    run.NextGameState = GameStateType::AwaitInteraction;
}

void StateAwaitInteractionMatchUpGame::OnEnter(Run& run) {
    // Resets before the standard entry runs, so that entry starts from cleared interaction data.
    ResetInteractionData();
    StateAwaitInteractionStandardGame::OnEnter(run);
}

Engine::Task<void> StateAwaitInteractionMatchUpGame::OnExit(Run& run) {
    ResetInteractionData();
    co_await StateAwaitInteractionStandardGame::OnExit(run);
}

Engine::Task<void> StateTransitionMatchUpRound::OnExecute(Run& run) {
    auto runner = GameRunner::ActiveGameRunner();
    // For example, round 2 with WaitingForRoundNumber 3 is waiting, while round 3 is not. Without
    // an active runner the limit is 1, so round 1 and later never wait.
    const bool waiting = gameManager.RoundNumber() < (runner ? runner->WaitingForRoundNumber : 1);
    if (IsReplayingPreviousRound && !gameManager.IsShortTimerMatch()) {
        const bool over = co_await Present(run, gameManager.ResolveRound(), "ResolveRound");
        ThrowIfCancelled(run);
        // Cleared only after the cancellation check, so a run cancelled during the replay leaves
        // the flag set for the next one.
        IsReplayingPreviousRound = false;
        run.NextGameState = over ? GameStateType::EndGame : GameStateType::PrepareRound;
        co_return;
    }
    if (gameManager.IsShortTimerMatch()) {
        // A short-timer match gets the waiting text with no button label and no callback, so the
        // panel offers no way to leave.
        gameManager.SetOptionPanel(WAITING_TEXT, "", nullptr, true);
    } else {
        const auto eventId = gameManager.Session().SpecialEventData.Id;
        const bool inEvent = eventId && !eventId->empty();
        gameManager.SetOptionPanel(
            WAITING_TEXT, inEvent ? "Back to Events" : "Back to Matchups", [this] { LeaveGame(); }, true);
    }
    // The panel needs all three conditions: the round is waiting, this session type shows it, and
    // the opponent still has to act.
    co_await Present(run, gameManager.EndRound(waiting && showOptionsPanel && RequiresOpponentAction()),
                     "EndRound");
    ThrowIfCancelled(run);
    // IsGameOver is read again after EndRound, so a match that is over by then does not wait for
    // the opponent.
    co_await ResolveRoundAfterWaiting(run, waiting && !IsGameOver(), false);
}

Engine::Task<void> StateEndMatchUpGame::OnExecute(Run& run) {
    // Started now and awaited last, so the winner presentation runs while the results are
    // acknowledged.
    auto winner = Start(gameManager.WinnerFound());
    if (shouldAckResults) {
        auto ack = Start(gameManager.AcknowledgeResults());
        gameManager.SetGameEvent(std::make_shared<Net::AckResultEvent>());
        co_await SubmitGameEvent(run);
        co_await ack;
    }
    co_await Present(run, winner, "WinnerFound");
    // None does not lead to recovery here, because OnExit tells the run to leave the match.
    run.NextGameState = GameStateType::None;
}

Engine::Task<void> StateEndMatchUpGame::OnExit(Run& run) {
    run.LeaveGameOnExit = true;
    co_return;
}

}  // namespace Quorvel::Games::Common
