#pragma once
// GameState: one state of a match. Its work is one asynchronous run:
//
//   Execute ── enter (OnEnter) ── OnExecute ── recovery step ── Exit
//                                                                 └ OnExit, then leave the match,
//                                                                   move to NextGameState, or recover
//
// A state object lives for the whole match and is re-entered every round.
// A cancelled run goes on until its next ThrowIfCancelled while the next run
// of the same object may already have started, so everything a run decides
// (its successor, whether to leave, whether it exited, its cancellation)
// lives in that run's own GameStateRun, never in the state object.
//
// Failures: an exception in OnEnter, OnExecute, the recovery step or OnExit
// is logged and recorded and leads to RecoverGame (or to leaving the match
// when the exit was told to leave), so a match never stalls in a state.
// A run whose chain is abandoned (it awaited a task-engine task that was
// killed) counts as such a failure, and every presentation step a state
// waits for goes through Present, which bounds it: a step that never ends
// leads to recovery as well.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "src/Games/Shared/DataResponseType.h"
#include "src/Games/Shared/GameStateType.h"
#include "src/Shared/Utils/GamePlayException.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Games::Common {

class GameManager;

// What one run of a state decides. A state that keeps more per run derives
// its own run from this one (GameState::MakeRun).
struct GameStateRun {
    virtual ~GameStateRun() = default;
    Engine::CancellationTokenSource CancellationTokenSource;
    // The successor chosen by the run; None: none chosen (leads to recovery).
    GameStateType NextGameState = GameStateType::None;
    // The exit leaves the match instead of moving on.
    bool LeaveGameOnExit = false;
    // The first Exit of the run has started; a second does nothing.
    bool stateExited = false;
    // The exit has handed the match on (moved to the next state or left).
    bool handedOn = false;

    bool IsCancelled() const { return CancellationTokenSource.IsCancellationRequested(); }
};

class GameState {
public:
    static constexpr double FAST_TIME_SCALE = 5.0;
    static constexpr double DEFAULT_TIME_SCALE = 1.0;
    // The wait of OkNoChange and ErrorRetry before a request is repeated
    // (ms). The repeats have no count: a poll for the opponent's move goes
    // on while the match is open (each request is bounded by its own
    // timeout, and the loop ends with the match's run or scene).
    static constexpr int REQUEST_REPEAT_WAIT_MS = 2500;

    // The longest one presentation step of a state may take (unscaled
    // seconds); beyond it the step counts as failed and the match recovers.
    static inline double PresentationLimitSeconds = 30;

    // Set when the recovery state exits; the next ordinary state to finish
    // its work removes the disconnect overlay and clears it.
    static inline bool IsRecovering = false;
    // Clears every shared flag of the state families (tests).
    static void ResetStaticsForTests();

    GameState(GameManager& gameManager, std::string className);
    virtual ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual GameStateType Type() const = 0;
    // The class's own name, without namespace ("StateLoadStandardGame").
    const std::string& ClassName() const { return className; }

    // Starts a run and completes when it ended (or was cancelled).
    Engine::Task<void> Execute();
    // Cancels the current run.
    virtual void Cancel();
    virtual void SetUsers() {}
    virtual void ApplicationLostFocus();
    virtual void ApplicationGainedFocus();
    // The run in progress (or the last one); null before the first.
    const std::shared_ptr<GameStateRun>& CurrentRun() const { return current; }

protected:
    using Run = GameStateRun;
    using Request = std::function<Engine::Task<DataResponseType>()>;

    virtual std::shared_ptr<Run> MakeRun() const { return Engine::detail::MakePooled<Run>(); }
    virtual void OnEnter(Run&) {}
    virtual Engine::Task<void> OnExecute(Run& run);
    virtual Engine::Task<void> OnExit(Run& run);

    // The response handlers of TryHandleRequest; true asks to repeat the request.
    virtual Engine::Task<bool> OnGameRequestOk(Run& run);
    virtual Engine::Task<bool> OnGameRequestOkNoChange(Run& run);
    virtual Engine::Task<bool> OnGameRequestOkGameOver(Run& run);
    virtual Engine::Task<bool> OnGameRequestErrorGameOver(Run& run);
    virtual Engine::Task<bool> OnGameRequestErrorRetry(Run& run);
    virtual Engine::Task<bool> OnGameRequestErrorFailed(Run& run);

    // One request, dispatched on its outcome; true: repeat it.
    Engine::Task<bool> TryHandleRequest(Run& run, Request gameRequest);
    // The request loops around the engine's calls of the same names.
    Engine::Task<void> RequestGameData(Run& run);
    Engine::Task<void> SubmitGameEvent(Run& run);
    Engine::Task<void> SubmitInteraction(Run& run);
    Engine::Task<void> RepeatRequest(Run& run, Request gameRequest);
    // The end of a round's transition: when `waitForOpponent`, the waiting
    // instructions and a read of the record; then the round is resolved and
    // the run moves to the game's end or the next round.
    Engine::Task<void> ResolveRoundAfterWaiting(Run& run, bool waitForOpponent, bool showWaitingDots);

    // Throws when the run was cancelled, or when no match scene is active.
    void ThrowIfCancelled(const Run& run) const;
    // A wait that ends (throwing a cancellation) when the run is cancelled.
    Engine::Task<void> Wait(const Run& run, int milliseconds);
    // Waits for a presentation step of the engine within
    // PresentationLimitSeconds; a step that does not end in time, or whose
    // task is abandoned, fails with a GamePlayException (so the match
    // recovers), and the run's cancellation ends the wait at once.
    template <typename T>
    Engine::Task<T> Present(const Run& run, Engine::Task<T> step, const char* what) {
        return Present(run, Start(std::move(step)), what);
    }
    // The same for a step that was started already (Start).
    template <typename T>
    Engine::Task<T> Present(const Run& run, Engine::TaskCompletionSource<T> started, const char* what);
    // Starts a task now, owned by the engine (it ends with the match at the latest).
    template <typename T>
    Engine::TaskCompletionSource<T> Start(Engine::Task<T> task);
    // The engine's EndGame, then its LeaveGame.
    void LeaveGame();
    void ResetGameData();
    void ResetInteractionData();
    // Recovery without a recorded exception.
    void ForceRecoverGame();
    void RecoverFromFocus();

    bool IsDisconnected() const;
    bool HasValidGameData() const;
    bool IsGameOver() const;
    int MainTimer() const;
    int AlertTimer() const;
    bool RequiresRoundTimers() const;
    bool RequiresPlayerAction() const;
    bool RequiresOpponentAction() const;

    GameManager& gameManager;
    Quorvel::Common::Utils::Logger Logger;

private:
    void SpawnOwned(Engine::Task<void> task);
    Engine::Task<void> ExecuteInternal(std::shared_ptr<Run> run);
    Engine::Task<void> Exit(std::shared_ptr<Run> run);
    // The inner run ended without handing the match on (its chain was
    // abandoned, or its exit failed): on to recovery, or out.
    void HandOnAfterFailure(Run& run);
    static Engine::CancellationTokenSource BoundFor(const Run& run, double seconds);
    Engine::Task<void> OnRecover(Run& run);
    void LogStateException(const std::exception_ptr& e);

    std::string className;
    std::shared_ptr<Run> current;
};

// Sets a completion to a failure when the coroutine that should complete it
// is destroyed first (its chain was abandoned); no-op once it is complete.
template <typename T>
struct AbandonedGuard {
    Engine::TaskCompletionSource<T> done;
    const char* what;
    ~AbandonedGuard() {
        if (done.IsCompleted()) return;  // the usual end: nothing to report
        done.TrySetException(std::make_exception_ptr(
            Quorvel::Common::Utils::GamePlayException(std::string(what) + " was abandoned before it ended")));
    }
};

template <typename T>
Engine::TaskCompletionSource<T> GameState::Start(Engine::Task<T> task) {
    Engine::TaskCompletionSource<T> tcs;
    auto run = [](Engine::Task<T> t, Engine::TaskCompletionSource<T> done) -> Engine::Task<void> {
        AbandonedGuard<T> guard{done, "A task of the match"};
        try {
            if constexpr (std::is_void_v<T>) {
                co_await t;
                done.SetResult();
            } else {
                done.SetResult(co_await t);
            }
        } catch (const Engine::OperationCanceledException&) {
            done.TrySetCanceled();
        } catch (...) {
            done.TrySetException(std::current_exception());
        }
    };
    SpawnOwned(run(std::move(task), tcs));
    return tcs;
}

template <typename T>
Engine::Task<T> GameState::Present(const Run& run, Engine::TaskCompletionSource<T> started,
                                   const char* what) {
    auto bound = BoundFor(run, PresentationLimitSeconds);
    try {
        if constexpr (std::is_void_v<T>) {
            co_await started.Wait(bound.Token());
            co_return;
        } else {
            co_return co_await started.Wait(bound.Token());
        }
    } catch (const Engine::OperationCanceledException&) {
        if (run.IsCancelled()) throw;
    }
    // Cut short by something other than this run: the step failed.
    throw Quorvel::Common::Utils::GamePlayException(
        std::string(what) + (started.IsCompleted()
                                 ? " was cancelled"
                                 : " did not finish within " +
                                       std::to_string(static_cast<int>(PresentationLimitSeconds)) + " s"));
}

// The base of the match-up family: focus changes do nothing.
class MatchUpGameState : public GameState {
public:
    using GameState::GameState;
    // The match-up opened at a later round and shows the previous one first.
    static inline bool IsReplayingPreviousRound = false;
    void ApplicationLostFocus() override {}
    void ApplicationGainedFocus() override {}
};

// The base of the replay family: focus changes do nothing, the players come
// from the replay record, and a failed request leaves the replay.
class WatchableGameState : public GameState {
public:
    using GameState::GameState;
    void ApplicationLostFocus() override {}
    void ApplicationGainedFocus() override {}
    void SetUsers() override;

protected:
    Engine::Task<bool> OnGameRequestErrorFailed(Run& run) override;
    // The replay fetch until it succeeds or fails for good.
    Engine::Task<void> RequestWatchableGameData(Run& run);
};

}  // namespace Quorvel::Games::Common
