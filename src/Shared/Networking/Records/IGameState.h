#pragma once
// Marks the state of a round that both players share (the prize, the board).
// The game records accept only such types as their game-state argument.

#include <concepts>

namespace Quorvel::Common::Networking {

struct IGameState {};

template <typename T>
concept GameStateRecord = std::derived_from<T, IGameState>;

}  // namespace Quorvel::Common::Networking
