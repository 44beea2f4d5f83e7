#pragma once
// GameStateMachine: the states of one match by type, built for the match's
// play-session type. The machine and its states live as long as the engine.

#include <map>
#include <memory>

#include "src/Games/Shared/GameState.h"
#include "src/Games/Shared/GameStateType.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Games::Common {

class GameManager;

class GameStateMachine {
public:
    // The machine for StateData::ActiveGameData's play-session type; null
    // when that type has no table (unknown) or no match is prepared.
    static std::unique_ptr<GameStateMachine> CreateFrom(GameManager& gameManager);
    static std::unique_ptr<GameStateMachine> CreateFor(
        GameManager& gameManager, Quorvel::Common::Networking::UserPlaySessionType playSessionType);

    void AddGameState(GameStateType gameStateType, std::unique_ptr<GameState> state);
    GameState* GetGameState(GameStateType gameStateType) const;

private:
    std::map<GameStateType, std::unique_ptr<GameState>> validStates;
};

}  // namespace Quorvel::Games::Common
