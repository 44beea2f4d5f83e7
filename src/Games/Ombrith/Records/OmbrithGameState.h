#pragma once
// The mining game's round state, shared by both players. Prize, DroppedLane
// and WinningLane start at 0 holding a value; JSON null empties them.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>

#include "src/Games/Ombrith/Records/DeflectionData.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/IGameState.h"

namespace Quorvel::Games::Ombrith {

struct OmbrithGameState : ::Quorvel::Common::Networking::IGameState {
    // The token value of each lane, in lane order.
    Quorvel::List<std::int64_t> Lanes;
    std::optional<std::int64_t> Prize = 0;
    // The lane into which the coins were dropped.
    std::optional<std::int32_t> DroppedLane = 0;
    std::optional<std::int32_t> WinningLane = 0;
    // The bat's deflection, when there is one.
    std::optional<Ombrith::DeflectionData> DeflectionData;
};
BOOST_DESCRIBE_STRUCT(OmbrithGameState, (), (Lanes, Prize, DroppedLane, WinningLane, DeflectionData))

}  // namespace Quorvel::Games::Ombrith
