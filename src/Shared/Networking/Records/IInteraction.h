#pragma once
// Marks a player's move in a round. The game records accept only such types
// as their interaction argument.

#include <concepts>

namespace Quorvel::Common::Networking {

struct IInteraction {};

template <typename T>
concept InteractionRecord = std::derived_from<T, IInteraction>;

}  // namespace Quorvel::Common::Networking
