#pragma once
// The states of a match.

#include <string_view>

namespace Quorvel::Games::Common {

enum class GameStateType {
    None = 0,
    LoadGame = 1,
    PrepareRound = 2,
    AwaitInteraction = 3,
    TransitionRound = 4,
    EndGame = 5,
    RecoverGame = 6,
};

std::string_view GameStateTypeName(GameStateType type);

}  // namespace Quorvel::Games::Common
