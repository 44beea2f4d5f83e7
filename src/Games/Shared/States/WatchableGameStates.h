/*
 * Declares one class for each step of a replay, reporting through Type() the same GameStateType
 * values as the standard match's states, so both kinds of match follow the same sequence. The
 * classes keep no data of their own between steps: what one leaves for the next goes through the
 * GameManager given to the constructor or through the Run.
 */
#pragma once
// The states of a replay: the viewer steps through a finished match round by
// round ("NEXT ROUND", then "EXIT REPLAY"). Nothing is submitted; a failed
// request or an exception leaves the replay, which has no recovery.

#include "src/Games/Shared/GameState.h"

namespace Quorvel::Games::Common {

class StateLoadWatchableGame : public WatchableGameState {
public:
    explicit StateLoadWatchableGame(GameManager& m) : WatchableGameState(m, "StateLoadWatchableGame") {}
    GameStateType Type() const override { return GameStateType::LoadGame; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
    // Being told that the match is over is an expected answer for a replay, so this names EndGame
    // as the next state.
    Engine::Task<bool> OnGameRequestErrorGameOver(Run& run) override;
};

class StatePrepareWatchableRound : public WatchableGameState {
public:
    explicit StatePrepareWatchableRound(GameManager& m)
        : WatchableGameState(m, "StatePrepareWatchableRound") {}
    GameStateType Type() const override { return GameStateType::PrepareRound; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
};

// Unlike its live counterpart it subscribes to no press or timer; a selection on the option panel
// is what moves it on.
class StateAwaitInteractionWatchableGame : public WatchableGameState {
public:
    explicit StateAwaitInteractionWatchableGame(GameManager& m)
        : WatchableGameState(m, "StateAwaitInteractionWatchableGame") {}
    GameStateType Type() const override { return GameStateType::AwaitInteraction; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
};

// Chooses between another round and the end, after requesting the data again.
class StateTransitionWatchableRound : public WatchableGameState {
public:
    explicit StateTransitionWatchableRound(GameManager& m)
        : WatchableGameState(m, "StateTransitionWatchableRound") {}
    GameStateType Type() const override { return GameStateType::TransitionRound; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
};

class StateEndWatchableGame : public WatchableGameState {
public:
    explicit StateEndWatchableGame(GameManager& m) : WatchableGameState(m, "StateEndWatchableGame") {}
    GameStateType Type() const override { return GameStateType::EndGame; }

    // Shown by OnExit when the win status is not one of the score results.
    static constexpr const char* TIMED_OUT_TEXT = "Game ended early due to one or both players timing out.";

protected:
    Engine::Task<void> OnExecute(Run& run) override;
    Engine::Task<void> OnExit(Run& run) override;
};

}  // namespace Quorvel::Games::Common
