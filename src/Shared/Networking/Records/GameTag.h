#pragma once
// The first argument of the game records names the mini-game. It is the
// game's flat data record, so it must be a wire record; no member of the game
// records has its type.

#include <concepts>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

template <typename T>
concept GameTagRecord = std::derived_from<T, INetworkObject>;

}  // namespace Quorvel::Common::Networking
