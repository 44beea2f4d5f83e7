/*
 * Drives a live match from loading to its end: an OnExecute presents its steps on the shared
 * gameManager, then names the state to follow in run.NextGameState. Loading leads to PrepareRound,
 * or straight to EndGame when the data already shows a finished match; a prepared round opens the
 * wait for input, and the wait leads to the transition. The pending press and CanInteract live in
 * gameManager, while the runner's WaitingForRoundNumber carries a round number from the wait state
 * to the transition. Cancellation is checked between steps, so a cancelled run stops before it
 * touches the next one.
 */
#include "src/Games/Shared/States/StandardGameStates.h"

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
constexpr int AWAIT_POLL_MS = 150;

// Without an active runner the answer is 1, so the transition's comparison then holds only for a
// round number below 1.
int WaitingForRound() {
    auto runner = GameRunner::ActiveGameRunner();
    return runner ? runner->WaitingForRoundNumber : 1;
}
}  // namespace

Engine::Task<void> StateLoadStandardGame::OnExecute(Run& run) {
    Quorvel::Common::StateData::ClearRecordedExceptions();
    co_await Present(run, gameManager.BeginGame(), "BeginGame");
    gameManager.SetGameEvent(std::make_shared<Net::GameLoadedEvent>());
    co_await SubmitGameEvent(run);
    ThrowIfCancelled(run);
    // The data is requested only when none valid is held by now; a load that already has it goes
    // straight on.
    if (!HasValidGameData()) {
        co_await RequestGameData(run);
        ThrowIfCancelled(run);
    }
    co_await Wait(run, LOAD_WAIT_MS);
    co_await Present(run, gameManager.RemoveInstructions(), "RemoveInstructions");
    ThrowIfCancelled(run);
    co_await Present(run, gameManager.FinishLoadingGame(), "FinishLoadingGame");
    ThrowIfCancelled(run);
    if (IsGameOver()) {
        run.NextGameState = GameStateType::EndGame;
        co_return;
    }
    co_await Present(run, gameManager.PrepareGame(false), "PrepareGame");
    // StateRecoverGame reads this mark and presents PrepareGame itself when it is not set. It is
    // set before the cancellation check, so a run cancelled right here does not have its board
    // prepared a second time.
    gameManager.MarkGamePrepared();
    ThrowIfCancelled(run);
    run.NextGameState = GameStateType::PrepareRound;
}

void StatePrepareStandardRound::OnEnter(Run&) {
    // A press left from the previous round is not this round's choice.
    gameManager.TakePendingInteraction();
}

Engine::Task<void> StatePrepareStandardRound::OnExecute(Run& run) {
    if (RequiresRoundTimers()) {
        gameManager.SetGameEvent(std::make_shared<Net::BeginRoundTimerEvent>(gameManager.RoundNumber()));
        co_await SubmitGameEvent(run);
    }
    co_await Present(run, gameManager.PrepareRound(), "PrepareRound");
    ThrowIfCancelled(run);
    gameManager.SetRoundText();
    run.NextGameState = GameStateType::AwaitInteraction;
}

// Runs before OnExecute subscribes, so no flag, task or subscription from earlier use can pass for
// this round's.
void StateAwaitInteractionStandardGame::OnEnter(Run& run) {
    auto& await = static_cast<AwaitRun&>(run);
    await.handlingInteraction = false;
    await.roundEnded = false;
    await.onInteraction.Reset();
    await.onRoundTimerEnd.Reset();
    await.onInteractionTask.reset();
}

void StateAwaitInteractionStandardGame::HandleInteraction(AwaitRun& run) {
    // One choice per round: a second press while the first is handled is ignored.
    if (!gameManager.CanInteract || run.handlingInteraction || run.IsCancelled()) return;
    gameManager.TakePendingInteraction();
    // The flag goes up before OnInteraction starts, so a press raised from inside it is turned
    // away by the guard above.
    run.handlingInteraction = true;
    run.onInteractionTask = Start(gameManager.OnInteraction());
}

Engine::Task<void> StateAwaitInteractionStandardGame::OnExecute(Run& run) {
    auto& await = static_cast<AwaitRun&>(run);
    // Stores the round the match moves to next: in round 3 this is 4, and the transition later
    // finds 3 < 4.
    if (auto runner = GameRunner::ActiveGameRunner())
        runner->WaitingForRoundNumber = gameManager.RoundNumber() + 1;
    if (!RequiresPlayerAction()) {
        run.NextGameState = GameStateType::TransitionRound;
        co_return;
    }
    // The subscriptions belong to this run: they end with it.
    await.onInteraction = gameManager.OnHandleInteraction.Add([this, &await] { HandleInteraction(await); });
    // The timer's end only closes input and raises a flag; the loop below acts on it at its next
    // pass.
    await.onRoundTimerEnd = gameManager.OnHandleRoundTimerEnd.Add([this, &await] {
        gameManager.CanInteract = false;
        await.roundEnded = true;
    });
    // Input opens after both subscriptions exist and before BeginRound is presented, so a press
    // during that presentation is already handled.
    gameManager.CanInteract = true;
    co_await Present(run, gameManager.BeginRound(), "BeginRound");
    ThrowIfCancelled(run);
    // A press made while input was already open (a recovery opens it as the
    // round is prepared) counts as the round's choice.
    if (gameManager.TakePendingInteraction()) HandleInteraction(await);
    while (true) {
        // Tested before roundEnded: a press accepted before the timer ran out is still submitted,
        // even if both flags are up in the same pass.
        if (await.handlingInteraction) {
            if (await.onInteractionTask) {
                ThrowIfCancelled(run);
                // The answer is sent while OnInteraction is being presented, and the state moves
                // on only when both have finished.
                auto submit = Start(SubmitInteraction(run));
                auto interaction = *await.onInteractionTask;
                co_await Present(run, interaction, "OnInteraction");
                co_await submit;
            }
            break;
        }
        if (await.roundEnded) break;
        // One of the two checks runs in each pass. With the default, this one comes after both
        // exits have been tried and just before the pause.
        if (CheckBeforeWait()) ThrowIfCancelled(run);
        co_await Wait(run, AWAIT_POLL_MS);
        if (!CheckBeforeWait()) ThrowIfCancelled(run);
    }
    run.NextGameState = GameStateType::TransitionRound;
}

Engine::Task<void> StateAwaitInteractionStandardGame::OnExit(Run& run) {
    auto& await = static_cast<AwaitRun&>(run);
    // The handlers hold a reference to this run, so they must be detached before the run goes
    // away.
    await.onInteraction.Reset();
    await.onRoundTimerEnd.Reset();
    await.onInteractionTask.reset();
    co_return;
}

Engine::Task<void> StateTransitionStandardRound::OnExecute(Run& run) {
    co_await Present(run, gameManager.EndRound(false), "EndRound");
    ThrowIfCancelled(run);
    // True only while the match is open and this round is below the awaited one; a finished match
    // gives false whatever the numbers.
    co_await ResolveRoundAfterWaiting(run, !IsGameOver() && gameManager.RoundNumber() < WaitingForRound(),
                                      true);
}

Engine::Task<void> StateEndStandardGame::OnExecute(Run& run) {
    // Started before the acknowledgement is submitted, so the winner's presentation does not wait
    // for the network.
    auto winner = Start(gameManager.WinnerFound());
    gameManager.SetGameEvent(ackResult);
    co_await SubmitGameEvent(run);
    co_await Present(run, winner, "WinnerFound");
    run.NextGameState = GameStateType::None;
}

Engine::Task<void> StateEndStandardGame::OnExit(Run& run) {
    run.LeaveGameOnExit = true;
    co_return;
}

}  // namespace Quorvel::Games::Common
