#pragma once
// Marks a player's own state in a round (buttons, fuel, water, role). The
// game records accept only such types as their player-state argument.

#include <concepts>

namespace Quorvel::Common::Networking {

struct IPlayerState {};

template <typename T>
concept PlayerStateRecord = std::derived_from<T, IPlayerState>;

}  // namespace Quorvel::Common::Networking
