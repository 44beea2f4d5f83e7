#pragma once
// StateRecoverGame: puts a failing match on hold behind the disconnect
// overlay, polls for the record until it shows a finished match or a round
// that can still be played, reconnects the presentation to it, and hands the
// match back to PrepareRound, or leaves when the match is over or the
// attempts run out. The attempts count over all the recoveries of a match
// and are never reset, so a fault that comes back after every recovery still
// reaches the exit.

#include <functional>
#include <optional>

#include "src/Games/Shared/GameState.h"

namespace Quorvel::Games::Common {

class StateRecoverGame : public GameState {
public:
    // Attempts 1 to 14 request data; the 15th gives up.
    static constexpr int MAX_ATTEMPTS = 15;
    static constexpr int RECONNECTED_WAIT_MS = 1000;
    static constexpr int RETRY_WAIT_MS = 3500;

    explicit StateRecoverGame(GameManager& m);
    GameStateType Type() const override { return GameStateType::RecoverGame; }
    void ApplicationLostFocus() override;
    void ApplicationGainedFocus() override;

    int RecoverAttempts() const { return recoverAttempts; }
    // The retry wait's jitter bound (ms); the configuration's by default.
    static int MaxJitter();
    static void SetMaxJitterForTests(std::optional<int> jitter);
    // The jitter's random source: a whole number in [low, high).
    static inline std::function<int(int low, int high)> DrawWait;

protected:
    struct RecoverRun : GameStateRun {
        bool recovered = false;
    };
    std::shared_ptr<Run> MakeRun() const override { return Engine::detail::MakePooled<RecoverRun>(); }
    Engine::Task<void> OnExecute(Run& run) override;
    Engine::Task<void> OnExit(Run& run) override;
    Engine::Task<bool> OnGameRequestOkNoChange(Run& run) override;
    Engine::Task<bool> OnGameRequestErrorFailed(Run& run) override;

private:
    Engine::Task<void> ReconnectToGameOver(RecoverRun& run);
    Engine::Task<void> ReconnectToRound(RecoverRun& run);
    int recoverAttempts = 0;
};

}  // namespace Quorvel::Games::Common
