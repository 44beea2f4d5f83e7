#pragma once
// The board's tunables (speeds, distances, particle life) are in world
// units of the game's design, where one unit is 100 layout units of the
// 1080 x 1920 match canvas. Scene positions are screen points, so a tunable
// converts through the object's scale on screen.

#include <cmath>

#include "engine/scene/Transform.h"

namespace Quorvel::Games::ShootingGallery {

inline constexpr float LAYOUT_UNITS_PER_WORLD_UNIT = 100;

// Screen points of one world unit where `t` is drawn.
inline float ScreenPerWorldUnit(const Engine::Transform& t) {
    const float s = std::abs(t.LossyScale().y);
    return LAYOUT_UNITS_PER_WORLD_UNIT * (s > 0 ? s : 1.0f);
}

}  // namespace Quorvel::Games::ShootingGallery
