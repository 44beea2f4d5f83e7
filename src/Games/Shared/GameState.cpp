/*
 * Runs one state of a match as a cancellable coroutine and chooses what follows it. Execute spawns
 * ExecuteInternal on the game manager and waits for it; that goes through OnEnter, OnExecute,
 * OnRecover and Exit, and Exit either leaves the game or moves the manager to the next state. The
 * Run object carries the cancellation source, the chosen next state and the exit flags between
 * these steps. Failures are logged, recorded and normally lead to RecoverGame. Server requests
 * pass through one loop, in which a hook for each kind of response decides whether to ask again.
 */
#include "src/Games/Shared/GameState.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "src/Games/Shared/GameManager.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/IWatchableGameData.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/GamePlayBackgroundedException.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::StateData;

namespace {
// A failed recovery leads to another recovery, and this pause keeps that cycle from spinning.
constexpr int RECOVERY_FAILURE_WAIT_MS = 1500;

// The pointer must not be null, since rethrow_exception has no defined behaviour for a null one.
std::string MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
    }
    return "unknown failure";
}
}  // namespace

void GameState::ResetStaticsForTests() {
    IsRecovering = false;
    PresentationLimitSeconds = 30;
    MatchUpGameState::IsReplayingPreviousRound = false;
}

GameState::GameState(GameManager& gameManager, std::string className)
    : gameManager(gameManager),
      Logger("Quorvel.Games.Common." + className),
      className(std::move(className)) {}

GameState::~GameState() {
    if (current) current->CancellationTokenSource.Cancel();
}

Engine::Task<void> GameState::Execute() {
    auto run = MakeRun();
    // Published before the work starts, so that Cancel and ForceRecoverGame can reach this run
    // from outside.
    current = run;
    // The inner run goes on until its next check after a cancellation; it is
    // owned by the engine component, so it ends with the match at the latest.
    Engine::TaskCompletionSource<> inner;
    // The values are passed as parameters and not captured, because the temporary lambda is gone
    // after this statement while the coroutine frame, which holds its parameters, lives on.
    Engine::Spawn(
        [](GameState* self, std::shared_ptr<Run> r,
           Engine::TaskCompletionSource<> done) -> Engine::Task<void> {
            // A chain abandoned inside the run (an awaited task-engine task was
            // killed) destroys this frame: the guard reports it as a failure.
            AbandonedGuard<void> guard{done, "The run of a game state"};
            try {
                co_await self->ExecuteInternal(r);
                done.TrySetResult();
            } catch (const Engine::OperationCanceledException&) {
                done.TrySetCanceled();
            } catch (...) {
                done.TrySetException(std::current_exception());
            }
        }(this, run, inner),
        gameManager);
    bool cancelled = false;
    bool failed = false;
    try {
        // Waiting with the run's token lets Execute react to a cancellation at once, even while
        // the inner run is suspended in work that does not watch the token.
        co_await inner.Wait(run->CancellationTokenSource.Token());
    } catch (const Engine::OperationCanceledException& e) {
        if (run->IsCancelled()) {
            cancelled = true;
            Logger.Warn("Cancelled Task: {0}.\nDue to {1}", className, std::string(e.what()));
        } else {
            // A cancellation that nobody asked this run for: the work failed.
            failed = true;
            auto failure = std::make_exception_ptr(Quorvel::Common::Utils::GamePlayException(
                "GameState " + className + " ended by a cancellation it did not ask for"));
            LogStateException(failure);
            StateData::RecordException(failure);
        }
    } catch (...) {
        // The run was abandoned, or its exit failed.
        failed = true;
        auto failure = std::current_exception();
        LogStateException(failure);
        StateData::RecordException(failure);
    }
    // A cancelled run gets its Exit only when recovery was chosen, as ForceRecoverGame and the
    // failed-request hook do before they cancel. After a plain Cancel with another next state,
    // nothing is handed on from here. If the inner run has already been through Exit, this call
    // returns at once.
    if (cancelled && run->NextGameState == GameStateType::RecoverGame) co_await Exit(run);
    // A run that was cancelled or replaced must not move the manager, because another run may be
    // in charge by now.
    if (failed && !run->IsCancelled() && current == run) HandOnAfterFailure(*run);
}

void GameState::HandOnAfterFailure(Run& run) {
    // Exit sets this flag before it leaves or moves on, so an exception thrown out of that step
    // does not cause a second transition.
    if (run.handedOn) return;
    run.handedOn = true;
    // The time scale applies to the whole engine, so a value set by the failed state would
    // otherwise carry over into what follows.
    Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
    if (run.LeaveGameOnExit) {
        LeaveGame();
        return;
    }
    if (Type() == GameStateType::RecoverGame) {
        // As a failing recovery run: a fresh one after the pause.
        Engine::Ref<GameManager> owner(&gameManager);
        // The function has only a reference to the run, so the shared pointer in current is passed
        // to keep it alive; Execute has checked that both are the same run. The delay does not
        // watch the token, which is why the manager and the cancellation are tested after it.
        Engine::Spawn(
            [](Engine::Ref<GameManager> m, std::shared_ptr<Run> r) -> Engine::Task<void> {
                co_await Engine::Delay(RECOVERY_FAILURE_WAIT_MS);
                if (m && !r->IsCancelled()) m->MoveToState(GameStateType::RecoverGame);
            }(owner, current),
            gameManager);
        return;
    }
    gameManager.MoveToState(GameStateType::RecoverGame);
}

// The returned source is cancelled by whichever comes first, the run's cancellation or the time
// limit. Cancelling it leaves the run itself untouched. Seconds become whole milliseconds with the
// rest cut off, so 1.5 gives 1500.
Engine::CancellationTokenSource GameState::BoundFor(const Run& run, double seconds) {
    auto bound =
        Engine::CancellationTokenSource::CreateLinkedTokenSource({run.CancellationTokenSource.Token()});
    bound.CancelAfter(static_cast<int>(seconds * 1000));
    return bound;
}

Engine::Task<void> GameState::ExecuteInternal(std::shared_ptr<Run> run) {
    // The failure is kept for later because C++ does not allow co_await inside a catch handler,
    // and the handling below may have to wait.
    std::exception_ptr failure;
    try {
        Logger.Info("Entering: {0}", className);
        // None means that no choice has been made. A state that arrives at Exit without choosing
        // is sent to RecoverGame.
        run->NextGameState = GameStateType::None;
        run->LeaveGameOnExit = false;
        run->stateExited = false;
        OnEnter(*run);
        co_await OnExecute(*run);
        // A hook can return normally although the run was cancelled meanwhile. Throwing here skips
        // the remaining steps and leaves the decision about Exit to Execute.
        ThrowIfCancelled(*run);
        co_await OnRecover(*run);
        ThrowIfCancelled(*run);
    } catch (const Engine::OperationCanceledException&) {
        // This has to come before the general handler, or each cancellation would be logged as a
        // failure and turned into a recovery.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogStateException(failure);
        StateData::RecordException(failure);
        run->NextGameState = GameStateType::RecoverGame;
        if (Type() == GameStateType::RecoverGame) co_await Wait(*run, RECOVERY_FAILURE_WAIT_MS);
    }
    co_await Exit(run);
}

// Shows the waiting instructions and fetches data first when the opponent is still awaited, so
// that ResolveRound works after the fetch has finished. Without waiting it goes straight to
// resolving. The result of ResolveRound picks the next state: true gives EndGame, false gives
// PrepareRound.
Engine::Task<void> GameState::ResolveRoundAfterWaiting(Run& run, bool waitForOpponent, bool showWaitingDots) {
    if (waitForOpponent) {
        co_await Present(run, gameManager.PlaceWaitingInstructions(showWaitingDots),
                         "PlaceWaitingInstructions");
        ThrowIfCancelled(run);
        co_await RequestGameData(run);
    }
    ThrowIfCancelled(run);
    const bool over = co_await Present(run, gameManager.ResolveRound(), "ResolveRound");
    ThrowIfCancelled(run);
    run.NextGameState = over ? GameStateType::EndGame : GameStateType::PrepareRound;
}

Engine::Task<void> GameState::Exit(std::shared_ptr<Run> run) {
    // Both the inner run and Execute can get here. The flag is set before OnExit is awaited, so a
    // second arrival does not repeat the clean-up even while the first is suspended in it.
    if (run->stateExited) co_return;
    run->stateExited = true;
    try {
        co_await OnExit(*run);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        // A failing clean-up still ends the state: on to recovery, or out.
        auto failure = std::current_exception();
        LogStateException(failure);
        StateData::RecordException(failure);
        if (!run->LeaveGameOnExit) run->NextGameState = GameStateType::RecoverGame;
    }
    Logger.Info("Exiting: {0}", className);
    // Leaving takes precedence over a chosen next state, including the RecoverGame that a failing
    // OnExit would otherwise select.
    if (run->LeaveGameOnExit) {
        run->handedOn = true;
        Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
        LeaveGame();
        co_return;
    }
    if (run->NextGameState == GameStateType::None) {
        run->handedOn = true;
        Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
        if (Type() == GameStateType::RecoverGame) co_await Engine::Delay(RECOVERY_FAILURE_WAIT_MS);
        gameManager.MoveToState(GameStateType::RecoverGame);
        co_return;
    }
    run->handedOn = true;
    gameManager.MoveToState(run->NextGameState);
}

Engine::Task<void> GameState::OnRecover(Run& run) {
    // The reset comes before the test below, so it also applies to states that finish normally
    // with no recovery going on.
    Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
    // RecoverGame itself leaves the flag set. The first other state to complete OnExecute clears
    // it, and only then is the disconnect overlay removed.
    if (!IsRecovering || Type() == GameStateType::RecoverGame) co_return;
    Logger.Info("Recovery Start: {0}", className);
    // Cleared before the overlay is awaited, so a failure in that presentation does not leave the
    // flag set.
    IsRecovering = false;
    gameManager.CanInteract = true;
    co_await Present(run, gameManager.RemoveDisconnectOverlay(true), "RemoveDisconnectOverlay");
    if (auto* screens = gameManager.ScreenManager()) screens->Clear();
    Logger.Info("Recovery End: {0}", className);
}

void GameState::LogStateException(const std::exception_ptr& e) {
    auto data = gameManager.GameData();
    const std::string id = data ? data->GetId().value_or("") : std::string();
    const std::string text = MessageOf(e);
    std::string managerName =
        Quorvel::Common::Utils::Logger::GetLogger(typeid(gameManager)).Name().value_or("");
    // Keeps the part after the last dot or colon, so "Quorvel.Games.Common.GameManager" becomes
    // "GameManager". A name with neither stays whole.
    if (auto dot = managerName.find_last_of(".:"); dot != std::string::npos) managerName.erase(0, dot + 1);
    try {
        // Rethrown so that the logger gets the exception object itself when it derives from
        // std::exception; for other types only the fallback text is available.
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        Logger.Error("Exception in game {0}:{1}--{2}: {3}", managerName, id, className, x);
    } catch (...) {
        Logger.Error("Exception in game {0}:{1}--{2}: {3}", managerName, id, className, text);
    }
}

Engine::Task<void> GameState::OnExecute(Run&) {
    co_return;
}
Engine::Task<void> GameState::OnExit(Run&) {
    co_return;
}

// The task belongs to the manager and not to the run. Cancelling the run does not stop it unless
// the task watches the run's token itself.
void GameState::SpawnOwned(Engine::Task<void> task) {
    Engine::Spawn(std::move(task), gameManager);
}

void GameState::Cancel() {
    if (current) current->CancellationTokenSource.Cancel();
}

void GameState::ApplicationLostFocus() {
    // Gaining focus does not undo this directly. It forces a recovery, and OnRecover turns
    // interaction back on once a state completes while IsRecovering is set.
    gameManager.CanInteract = false;
}

void GameState::ApplicationGainedFocus() {
    RecoverFromFocus();
}

void GameState::RecoverFromFocus() {
    StateData::RecordException(std::make_exception_ptr(
        Quorvel::Common::Utils::GamePlayBackgroundedException("Application was in background")));
    ForceRecoverGame();
}

void GameState::ForceRecoverGame() {
    if (!current) return;
    // The next state must be set before the cancellation, because Execute reads it when the
    // cancelled wait ends, and without RecoverGame there it would skip Exit.
    current->NextGameState = GameStateType::RecoverGame;
    current->CancellationTokenSource.Cancel();
}

// ---- requests -------------------------------------------------------------

Engine::Task<bool> GameState::OnGameRequestOk(Run&) {
    co_return false;
}
// The base hook treats an unchanged record as a reason to poll again after a pause. The pause
// carries the run's token, so it need not run its full length after a cancellation.
Engine::Task<bool> GameState::OnGameRequestOkNoChange(Run& run) {
    co_await Wait(run, REQUEST_REPEAT_WAIT_MS);
    co_return true;
}
Engine::Task<bool> GameState::OnGameRequestOkGameOver(Run&) {
    co_return false;
}
Engine::Task<bool> GameState::OnGameRequestErrorGameOver(Run&) {
    LeaveGame();
    co_return false;
}
Engine::Task<bool> GameState::OnGameRequestErrorRetry(Run& run) {
    co_await Wait(run, REQUEST_REPEAT_WAIT_MS);
    co_return true;
}
// Choosing RecoverGame before cancelling makes Execute run Exit and move on to recovery. The false
// returned here does not let the state carry on, since RepeatRequest checks for cancellation
// straight afterwards and throws.
Engine::Task<bool> GameState::OnGameRequestErrorFailed(Run& run) {
    run.NextGameState = GameStateType::RecoverGame;
    run.CancellationTokenSource.Cancel();
    co_return false;
}

// Sends the request once and returns true when it should be sent again. The hooks are where a
// derived state changes the reaction to a response.
Engine::Task<bool> GameState::TryHandleRequest(Run& run, Request gameRequest) {
    const DataResponseType response = co_await gameRequest();
    // A response that arrives after a cancellation is dropped here, before it can reach the runner
    // or a hook.
    ThrowIfCancelled(run);
    Logger.Info("Data Response: {0}", std::string(DataResponseTypeName(response)));
    auto runner = GameRunner::ActiveGameRunner();
    bool again = false;
    switch (response) {
        case DataResponseType::Ok:
            // The runner gets the record before the hook is called, so a hook that reads it from
            // the runner sees the latest one with an id. The same holds for OkGameOver; the other
            // responses leave the runner's record alone.
            if (runner) runner->GameDataLoaded(gameManager.GameData());
            again = co_await OnGameRequestOk(run);
            break;
        case DataResponseType::OkNoChange:
            again = co_await OnGameRequestOkNoChange(run);
            break;
        case DataResponseType::OkGameOver:
            if (runner) runner->GameDataLoaded(gameManager.GameData());
            again = co_await OnGameRequestOkGameOver(run);
            break;
        case DataResponseType::ErrorGameOver:
            again = co_await OnGameRequestErrorGameOver(run);
            break;
        case DataResponseType::ErrorRetry:
            again = co_await OnGameRequestErrorRetry(run);
            break;
        case DataResponseType::ErrorFailed:
            again = co_await OnGameRequestErrorFailed(run);
            break;
    }
    co_return again;
}

// Repeats until a hook returns false, with no limit of its own on the number of tries. With the
// base hooks, the responses ErrorRetry, OkNoChange, Ok make three requests with two pauses between
// them. The callable is taken by value so that it stays in this coroutine's frame across
// suspensions.
Engine::Task<void> GameState::RepeatRequest(Run& run, Request gameRequest) {
    for (;;) {
        const bool again = co_await TryHandleRequest(run, gameRequest);
        ThrowIfCancelled(run);
        if (!again) break;
    }
}

Engine::Task<void> GameState::RequestGameData(Run& run) {
    co_await RepeatRequest(run, [this] { return gameManager.RequestGameData(); });
}
Engine::Task<void> GameState::SubmitGameEvent(Run& run) {
    co_await RepeatRequest(run, [this] { return gameManager.SubmitGameEvent(); });
}
Engine::Task<void> GameState::SubmitInteraction(Run& run) {
    co_await RepeatRequest(run, [this] { return gameManager.SubmitInteraction(); });
}

// Cancellation is tested first, so a cancelled run whose scene is already gone ends as cancelled.
// A run that was not cancelled but finds no active scene named "Game" throws a logic_error, which
// ExecuteInternal handles as a failure.
void GameState::ThrowIfCancelled(const Run& run) const {
    if (run.IsCancelled()) throw Engine::OperationCanceledException();
    auto* scene = Engine::SceneManager::ActiveScene();
    if (!scene || scene->Name() != "Game")
        throw std::logic_error("GameState " + className + " should only execute while a game is running.");
}

Engine::Task<void> GameState::Wait(const Run& run, int milliseconds) {
    co_await Engine::Delay(milliseconds, run.CancellationTokenSource.Token());
}

void GameState::LeaveGame() {
    gameManager.EndGame();
    gameManager.LeaveGame();
}

void GameState::ResetGameData() {
    gameManager.ResetGameData();
}
void GameState::ResetInteractionData() {
    gameManager.ResetInteractionData();
}

bool GameState::IsDisconnected() const {
    return gameManager.IsDisconnected();
}

bool GameState::HasValidGameData() const {
    auto data = gameManager.GameData();
    auto id = data ? data->GetId() : std::nullopt;
    return id && !id->empty();
}

bool GameState::IsGameOver() const {
    auto data = gameManager.GameData();
    return data && data->GetGameStatus().IsGameOver;
}

// The value -1 stands both for a missing record and for a record without this timer, while 0 is a
// real timer value.
int GameState::MainTimer() const {
    auto data = gameManager.GameData();
    return data ? data->GetGameStatus().MainTimer.value_or(-1) : -1;
}

int GameState::AlertTimer() const {
    auto data = gameManager.GameData();
    return data ? data->GetGameStatus().AlertTimer.value_or(-1) : -1;
}

bool GameState::RequiresRoundTimers() const {
    // True only when neither timer has a value. A main timer of 0 with no alert timer gives false,
    // and having no record at all gives true.
    return MainTimer() == -1 && AlertTimer() == -1;
}

// False also covers a missing record or a missing player, so it does not prove that the player has
// already acted.
bool GameState::RequiresPlayerAction() const {
    auto data = gameManager.GameData();
    auto p = data ? data->GetPlayer() : nullptr;
    return p && p->GetRequiresAction();
}

bool GameState::RequiresOpponentAction() const {
    auto data = gameManager.GameData();
    auto p = data ? data->GetOpponent() : nullptr;
    return p && p->GetRequiresAction();
}

// ---- the replay family ----------------------------------------------------

void WatchableGameState::SetUsers() {
    auto& active = StateData::ActiveGameData;
    // Without watchable data the users and the point of view stay as they were.
    if (!active || !active->WatchableGameData) return;
    const auto& w = *active->WatchableGameData;
    gameManager.SetIsShowingAsFirstPerson(w.GetIsFollowingPlayer());
    // The users are built as new shared objects, so the manager's pointers do not refer into
    // ActiveGameData.
    gameManager.SetUsers(std::make_shared<Quorvel::Common::Networking::NWPublicUserBrief>(w.PlayerUser()),
                         std::make_shared<Quorvel::Common::Networking::NWPublicUserBrief>(w.OpponentUser()));
}

// A replay leaves the match on a failed request, where the base hook would cancel the run and go
// to recovery.
Engine::Task<bool> WatchableGameState::OnGameRequestErrorFailed(Run&) {
    gameManager.LeaveGame();
    co_return false;
}

Engine::Task<void> WatchableGameState::RequestWatchableGameData(Run& run) {
    // Uses the same loop as the live requests, so the base hooks apply here too, apart from those
    // a derived class overrides.
    co_await RepeatRequest(run, [this] { return gameManager.RequestWatchableGameData(); });
}

}  // namespace Quorvel::Games::Common
