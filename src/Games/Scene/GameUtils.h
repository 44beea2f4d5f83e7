#pragma once
// GameUtils: the fixed patterns into which won tokens spread before they fly
// into a HUD panel.

#include <vector>

#include "engine/core/Math.h"

namespace Quorvel::Games::Common {

struct GameUtils {
    // `pointsToSpawn` points around the centre (x, y), scaled by the area's
    // width (x) and height (y); z is always 0. Counts of 1 to 5 have their own
    // patterns, 6 to 10 repeat the five-point one; any other positive count
    // gives that many points at the origin, and a negative count none.
    static std::vector<Engine::Vector3> ConstructSpawnPositions(int pointsToSpawn,
                                                                Engine::Vector3 targetCenterPosition,
                                                                Engine::Vector3 spawnAreaDimensions);
};

}  // namespace Quorvel::Games::Common
