/*
 * Repeats one pass until the match is recovered or must be left: drop the held data, request it
 * again, and sort the answer into finished, playable or not usable yet. The first two reconnect
 * through their own method and set run.recovered; the third waits a varied time and tries again.
 * LeaveGameOnExit is the other way out of the loop, and both flags also decide whether focus
 * changes reach the base class. The attempt count lives in the state rather than the run, which is
 * how it outlasts a single recovery.
 */
#include "src/Games/Shared/States/StateRecoverGame.h"

#include <random>

#include "engine/core/Runtime.h"
#include "src/Games/Shared/GameManager.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Common {

namespace {
constexpr int GAME_OVER_WAIT_MS = 250;
std::optional<int> jitterOverride;

// The library's distribution includes both ends, hence high - 1 for a half-open range: 3400 and
// 3600 give 3400 to 3599.
int DefaultDraw(int low, int high) {
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(low, high - 1)(engine);
}
}  // namespace

StateRecoverGame::StateRecoverGame(GameManager& m) : GameState(m, "StateRecoverGame") {}

int StateRecoverGame::MaxJitter() {
    if (jitterOverride) return *jitterOverride;
    // The first call without an override fixes the value for the whole process. If the
    // configuration is not there at that moment, 100 stays in force even after it loads.
    static const int configured = [] {
        auto* config = Quorvel::Common::Config::ApplicationConfig::Instance();
        if (!config || !config->Data()) return 100;
        return config->Data()->MaxRecoveryRetryJitter;
    }();
    return configured;
}

void StateRecoverGame::SetMaxJitterForTests(std::optional<int> jitter) {
    jitterOverride = jitter;
}

// Focus changes are passed on only after a successful reconnection that does not leave the match;
// while the loop is still polling they are dropped. The cast relies on MakeRun creating a
// RecoverRun.
void StateRecoverGame::ApplicationLostFocus() {
    auto run = std::static_pointer_cast<RecoverRun>(CurrentRun());
    if (run && !run->LeaveGameOnExit && run->recovered) GameState::ApplicationLostFocus();
}

void StateRecoverGame::ApplicationGainedFocus() {
    auto run = std::static_pointer_cast<RecoverRun>(CurrentRun());
    if (run && !run->LeaveGameOnExit && run->recovered) GameState::ApplicationGainedFocus();
}

Engine::Task<void> StateRecoverGame::OnExecute(Run& base) {
    auto& run = static_cast<RecoverRun&>(base);
    // Zero replaces the number the await state stored, so it no longer asks the transition to wait
    // for a later round.
    if (auto runner = GameRunner::ActiveGameRunner()) runner->WaitingForRoundNumber = 0;
    run.recovered = false;
    IsRecovering = false;
    // With the manager gone there is nothing to reconnect: the time scale returns to its default
    // and the run cancels itself.
    if (gameManager.IsDestroyed()) {
        Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
        run.NextGameState = GameStateType::None;
        run.CancellationTokenSource.Cancel();
        co_return;
    }
    if (!IsDisconnected()) gameManager.PausePlay();
    while (!run.recovered && !run.LeaveGameOnExit) {
        ++recoverAttempts;
        Logger.Info("Recovery Attempt: {0}", recoverAttempts);
        if (recoverAttempts >= MAX_ATTEMPTS) {
            run.LeaveGameOnExit = true;
            break;
        }
        // Clearing first means HasValidGameData below judges this attempt's answer and not data
        // left from before the failure.
        ResetGameData();
        co_await RequestGameData(run);
        int wait = RECONNECTED_WAIT_MS;
        bool retry = false;
        // A round is playable when either timer is above 0, or when both are -1. Alert 0 with main
        // 12 reconnects; 0 with 0, or 0 with -1, goes to a retry.
        if (HasValidGameData()) {
            if (IsGameOver()) {
                co_await ReconnectToGameOver(run);
                run.recovered = true;
            } else if (AlertTimer() > 0 || MainTimer() > 0 || (AlertTimer() == -1 && MainTimer() == -1)) {
                co_await ReconnectToRound(run);
                run.recovered = true;
            } else {
                retry = true;
            }
        } else {
            retry = true;
        }
        if (retry) {
            // With a jitter of 100 the wait is drawn from 3400 to 3599 ms. Zero or less gives
            // exactly 3500 and keeps an empty range away from the draw.
            const int jitter = MaxJitter();
            wait = jitter <= 0
                       ? RETRY_WAIT_MS
                       : (DrawWait ? DrawWait : DefaultDraw)(RETRY_WAIT_MS - jitter, RETRY_WAIT_MS + jitter);
        }
        // A successful pass waits here too, 1000 ms, before the loop condition sees recovered.
        co_await Wait(run, wait);
        ThrowIfCancelled(run);
    }
    // The count is never reset: the limit holds over every recovery of the
    // match, so a fault that returns after each "successful" one still
    // reaches the exit.
}

// The caller sets recovered only after this returns and then waits again, so a finished match
// stays up for 250 + 1000 ms before the loop ends.
Engine::Task<void> StateRecoverGame::ReconnectToGameOver(RecoverRun& run) {
    co_await Present(run, gameManager.Reconnected(), "Reconnected");
    if (auto sound = Quorvel::Common::SoundManager::Instance) sound->TurnOnAllAudio();
    co_await Present(run, gameManager.SetReconnectGameOver(), "SetReconnectGameOver");
    run.LeaveGameOnExit = true;
    co_await Wait(run, GAME_OVER_WAIT_MS);
    run.NextGameState = GameStateType::None;
}

Engine::Task<void> StateRecoverGame::ReconnectToRound(RecoverRun& run) {
    // Covers a failure that struck before the player was counted as loaded, by sending the event
    // StateLoadStandardGame sends.
    if (!gameManager.PlayerHasLoadedGame()) {
        gameManager.SetGameEvent(std::make_shared<Quorvel::Common::Networking::GameLoadedEvent>());
        co_await SubmitGameEvent(run);
    }
    co_await Present(run, gameManager.Reconnected(), "Reconnected");
    Engine::Time::SetTimeScale(FAST_TIME_SCALE);
    if (!gameManager.IsGamePrepared()) {
        // The match failed while it loaded: its board and HUD come up first,
        // so that the reconnection finds them and the player can choose.
        co_await Present(run, gameManager.PrepareGame(false), "PrepareGame");
        gameManager.MarkGamePrepared();
    }
    co_await Present(run, gameManager.SetReconnectContinueGame(), "SetReconnectContinueGame");
    // The record just read is what the server knows of the round's answer.
    gameManager.ResetAnswerDelivery();
    Quorvel::Common::StateData::ClearRecordedExceptions();
    run.NextGameState = GameStateType::PrepareRound;
}

Engine::Task<void> StateRecoverGame::OnExit(Run&) {
    IsRecovering = true;
    co_return;
}

// This handler and the next only return false; whether to retry is decided in the loop, from
// HasValidGameData.
Engine::Task<bool> StateRecoverGame::OnGameRequestOkNoChange(Run&) {
    co_return false;
}
Engine::Task<bool> StateRecoverGame::OnGameRequestErrorFailed(Run&) {
    co_return false;
}

}  // namespace Quorvel::Games::Common
