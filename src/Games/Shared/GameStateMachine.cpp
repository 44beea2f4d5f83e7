/*
 * Builds the table of states a match runs through, chosen by its play-session type. CreateFrom
 * reads the type from the prepared match and hands it to CreateFor, which makes one state object
 * for each step and stores it under its GameStateType. States name their successor only by that
 * type, so GetGameState is what turns the name back into an object. The machine owns the objects
 * and reuses them across rounds.
 */
#include "src/Games/Shared/GameStateMachine.h"

#include "src/Games/Shared/States/MatchUpGameStates.h"
#include "src/Games/Shared/States/StandardGameStates.h"
#include "src/Games/Shared/States/StateRecoverGame.h"
#include "src/Games/Shared/States/WatchableGameStates.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Networking::UserPlaySessionType;

std::unique_ptr<GameStateMachine> GameStateMachine::CreateFrom(GameManager& gameManager) {
    auto& active = Quorvel::Common::StateData::ActiveGameData;
    // With no prepared match the type becomes unknown, which falls to the default branch of
    // CreateFor and gives null, so callers have to test the result.
    return CreateFor(gameManager, active ? active->PlaySessionType : UserPlaySessionType::unknown);
}

std::unique_ptr<GameStateMachine> GameStateMachine::CreateFor(GameManager& m, UserPlaySessionType type) {
    auto machine = std::make_unique<GameStateMachine>();
    switch (type) {
        // These three session types share one table; nothing in the states' construction tells
        // them apart.
        case UserPlaySessionType::arcade:
        case UserPlaySessionType::tower:
        case UserPlaySessionType::live:
            machine->AddGameState(GameStateType::LoadGame, std::make_unique<StateLoadStandardGame>(m));
            machine->AddGameState(GameStateType::PrepareRound,
                                  std::make_unique<StatePrepareStandardRound>(m));
            machine->AddGameState(GameStateType::AwaitInteraction,
                                  std::make_unique<StateAwaitInteractionStandardGame>(m));
            machine->AddGameState(GameStateType::TransitionRound,
                                  std::make_unique<StateTransitionStandardRound>(m));
            machine->AddGameState(GameStateType::EndGame, std::make_unique<StateEndStandardGame>(m));
            machine->AddGameState(GameStateType::RecoverGame, std::make_unique<StateRecoverGame>(m));
            return machine;
        case UserPlaySessionType::challenge:
        case UserPlaySessionType::tutorial: {
            // One flag sets both differences between the two types: for a tutorial it is false, so
            // the transition asks EndRound for no waiting panel and the end state submits no
            // AckResultEvent.
            const bool challenge = type == UserPlaySessionType::challenge;
            machine->AddGameState(GameStateType::LoadGame, std::make_unique<StateLoadMatchUpGame>(m));
            machine->AddGameState(GameStateType::PrepareRound, std::make_unique<StatePrepareMatchUpRound>(m));
            machine->AddGameState(GameStateType::AwaitInteraction,
                                  std::make_unique<StateAwaitInteractionMatchUpGame>(m));
            machine->AddGameState(GameStateType::TransitionRound,
                                  std::make_unique<StateTransitionMatchUpRound>(m, challenge));
            machine->AddGameState(GameStateType::EndGame,
                                  std::make_unique<StateEndMatchUpGame>(m, challenge));
            machine->AddGameState(GameStateType::RecoverGame, std::make_unique<StateRecoverGame>(m));
            return machine;
        }
        // The replay table has no RecoverGame entry, so GetGameState(RecoverGame) returns null
        // here, unlike in the other two tables.
        case UserPlaySessionType::watchable:
            machine->AddGameState(GameStateType::LoadGame, std::make_unique<StateLoadWatchableGame>(m));
            machine->AddGameState(GameStateType::PrepareRound,
                                  std::make_unique<StatePrepareWatchableRound>(m));
            machine->AddGameState(GameStateType::AwaitInteraction,
                                  std::make_unique<StateAwaitInteractionWatchableGame>(m));
            machine->AddGameState(GameStateType::TransitionRound,
                                  std::make_unique<StateTransitionWatchableRound>(m));
            machine->AddGameState(GameStateType::EndGame, std::make_unique<StateEndWatchableGame>(m));
            return machine;
        default:
            return nullptr;
    }
}

void GameStateMachine::AddGameState(GameStateType gameStateType, std::unique_ptr<GameState> state) {
    // Adding a type a second time destroys the state stored before, and any pointer GetGameState
    // gave out for it dangles.
    validStates[gameStateType] = std::move(state);
}

GameState* GameStateMachine::GetGameState(GameStateType gameStateType) const {
    // Uses find, since operator[] would insert an empty entry for a missing type. The returned
    // pointer is borrowed and valid only while the machine keeps the state.
    auto found = validStates.find(gameStateType);
    return found == validStates.end() ? nullptr : found->second.get();
}

}  // namespace Quorvel::Games::Common
