#pragma once
// The states of a match-up (challenge, tutorial): the two players need not
// be present together. A match-up opened at a later round first shows the
// previous round's result; while waiting for the opponent the player may
// go back to the match-ups.

#include "src/Games/Shared/GameState.h"
#include "src/Games/Shared/States/StandardGameStates.h"

namespace Quorvel::Games::Common {

class StateLoadMatchUpGame : public MatchUpGameState {
public:
    explicit StateLoadMatchUpGame(GameManager& m) : MatchUpGameState(m, "StateLoadMatchUpGame") {}
    GameStateType Type() const override { return GameStateType::LoadGame; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
};

class StatePrepareMatchUpRound : public MatchUpGameState {
public:
    explicit StatePrepareMatchUpRound(GameManager& m) : MatchUpGameState(m, "StatePrepareMatchUpRound") {}
    GameStateType Type() const override { return GameStateType::PrepareRound; }

protected:
    void OnEnter(Run& run) override;
    Engine::Task<void> OnExecute(Run& run) override;
};

// The standard await with the match-up's differences: the interaction data
// is reset on entry and exit, and the cancellation is checked after each wait.
// Focus changes do nothing, as in every match-up state.
class StateAwaitInteractionMatchUpGame : public StateAwaitInteractionStandardGame {
public:
    explicit StateAwaitInteractionMatchUpGame(GameManager& m)
        : StateAwaitInteractionStandardGame(m, "StateAwaitInteractionMatchUpGame") {}
    void ApplicationLostFocus() override {}
    void ApplicationGainedFocus() override {}

protected:
    void OnEnter(Run& run) override;
    Engine::Task<void> OnExit(Run& run) override;
    bool CheckBeforeWait() const override { return false; }
};

class StateTransitionMatchUpRound : public MatchUpGameState {
public:
    StateTransitionMatchUpRound(GameManager& m, bool showOptionsPanel)
        : MatchUpGameState(m, "StateTransitionMatchUpRound"), showOptionsPanel(showOptionsPanel) {}
    GameStateType Type() const override { return GameStateType::TransitionRound; }

    static constexpr const char* WAITING_TEXT = "Locked in, waiting for opponent...";

protected:
    Engine::Task<void> OnExecute(Run& run) override;

private:
    const bool showOptionsPanel;
};

class StateEndMatchUpGame : public MatchUpGameState {
public:
    StateEndMatchUpGame(GameManager& m, bool shouldAckResults)
        : MatchUpGameState(m, "StateEndMatchUpGame"), shouldAckResults(shouldAckResults) {}
    GameStateType Type() const override { return GameStateType::EndGame; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
    Engine::Task<void> OnExit(Run& run) override;

private:
    bool shouldAckResults;
};

}  // namespace Quorvel::Games::Common
