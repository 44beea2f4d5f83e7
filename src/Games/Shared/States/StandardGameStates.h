#pragma once
// The states of a standard match (arcade, tower, live): the server runs each
// round's timers; the client loads, prepares each round, takes the player's
// one choice, waits for the round's result and shows it.

#include <memory>
#include <optional>
#include <string>

#include "src/Games/Shared/GameState.h"
#include "src/Shared/Networking/Records/AckResultEvent.h"

namespace Quorvel::Games::Common {

class StateLoadStandardGame : public GameState {
public:
    explicit StateLoadStandardGame(GameManager& m) : GameState(m, "StateLoadStandardGame") {}
    GameStateType Type() const override { return GameStateType::LoadGame; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
};

class StatePrepareStandardRound : public GameState {
public:
    explicit StatePrepareStandardRound(GameManager& m) : GameState(m, "StatePrepareStandardRound") {}
    GameStateType Type() const override { return GameStateType::PrepareRound; }

protected:
    void OnEnter(Run& run) override;
    Engine::Task<void> OnExecute(Run& run) override;
};

// Waits for the player's choice or the round timer's end. What a run saw of
// the player lives in the run's own AwaitRun, so a cancelled earlier run
// that is still winding down never mixes with the current one.
class StateAwaitInteractionStandardGame : public GameState {
public:
    explicit StateAwaitInteractionStandardGame(GameManager& m,
                                               std::string className = "StateAwaitInteractionStandardGame")
        : GameState(m, std::move(className)) {}
    GameStateType Type() const override { return GameStateType::AwaitInteraction; }

protected:
    struct AwaitRun : GameStateRun {
        bool handlingInteraction = false;
        bool roundEnded = false;
        std::optional<Engine::TaskCompletionSource<>> onInteractionTask;
        Engine::Subscription onInteraction;
        Engine::Subscription onRoundTimerEnd;
    };
    std::shared_ptr<Run> MakeRun() const override { return Engine::detail::MakePooled<AwaitRun>(); }
    void OnEnter(Run& run) override;
    Engine::Task<void> OnExecute(Run& run) override;
    Engine::Task<void> OnExit(Run& run) override;
    // The match-up family checks the cancellation after each wait instead of before.
    virtual bool CheckBeforeWait() const { return true; }

private:
    void HandleInteraction(AwaitRun& run);
};

class StateTransitionStandardRound : public GameState {
public:
    explicit StateTransitionStandardRound(GameManager& m) : GameState(m, "StateTransitionStandardRound") {}
    GameStateType Type() const override { return GameStateType::TransitionRound; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
};

class StateEndStandardGame : public GameState {
public:
    explicit StateEndStandardGame(GameManager& m) : GameState(m, "StateEndStandardGame") {}
    GameStateType Type() const override { return GameStateType::EndGame; }

protected:
    Engine::Task<void> OnExecute(Run& run) override;
    Engine::Task<void> OnExit(Run& run) override;

private:
    // The acknowledgement carries nothing of its own: one made with the state
    // serves every match it ends.
    std::shared_ptr<Quorvel::Common::Networking::AckResultEvent> ackResult =
        std::make_shared<Quorvel::Common::Networking::AckResultEvent>();
};

}  // namespace Quorvel::Games::Common
