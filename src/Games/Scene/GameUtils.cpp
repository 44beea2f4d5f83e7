/*
 * Spreads points over an area by picking a table of relative offsets for the count and scaling it
 * around the centre.
 */
#include "src/Games/Scene/GameUtils.h"

#include <array>
#include <span>

namespace Quorvel::Games::Common {
namespace {

// A place in the area as fractions of its width (a) and height (b) from the centre, so 0.5 lies on
// the edge.
struct Offset {
    float a, b;
};

constexpr std::array<Offset, 1> kOne{{{0, 0.2f}}};
constexpr std::array<Offset, 2> kTwo{{{-0.35f, 0}, {0.35f, 0}}};
constexpr std::array<Offset, 3> kThree{{{-0.35f, 0.3f}, {0, -0.3f}, {0.35f, 0.3f}}};
constexpr std::array<Offset, 4> kFour{{{-0.35f, -0.4f}, {-0.35f, 0.4f}, {0.35f, -0.4f}, {0.35f, 0.4f}}};
constexpr std::array<Offset, 5> kFive{
    {{-0.5f, -0.15f}, {0, -0.5f}, {0.5f, -0.15f}, {0.3f, 0.45f}, {-0.3f, 0.45f}}};

// The default also takes 0 and anything above 5, so the caller rules out unwanted counts first.
std::span<const Offset> Pattern(int count) {
    switch (count) {
        case 1:
            return kOne;
        case 2:
            return kTwo;
        case 3:
            return kThree;
        case 4:
            return kFour;
        default:
            return kFive;
    }
}

}  // namespace

std::vector<Engine::Vector3> GameUtils::ConstructSpawnPositions(int pointsToSpawn,
                                                                Engine::Vector3 targetCenterPosition,
                                                                Engine::Vector3 spawnAreaDimensions) {
    if (pointsToSpawn <= 0) return {};
    std::vector<Engine::Vector3> points(static_cast<std::size_t>(pointsToSpawn), Engine::Vector3{0, 0, 0});
    if (pointsToSpawn > 10) return points;
    const auto pattern = Pattern(pointsToSpawn);
    for (int i = 0; i < pointsToSpawn; ++i) {
        // With 7 points, indexes 5 and 6 wrap to offsets 0 and 1 and land on the first two points.
        // For two points, a centre x of 2 and a width of 4 give x = 0.6 and 3.4.
        const Offset& o = pattern[static_cast<std::size_t>(i) % pattern.size()];
        points[static_cast<std::size_t>(i)] = {targetCenterPosition.x + o.a * spawnAreaDimensions.x,
                                               targetCenterPosition.y + o.b * spawnAreaDimensions.y, 0};
    }
    return points;
}

}  // namespace Quorvel::Games::Common
