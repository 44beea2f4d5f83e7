#pragma once
// ShootingGalleryPrizeSO: the prize board's tunables over the shared prize
// drop tunables. Sprites are resource keys.

#include <string>

#include "engine/core/Math.h"
#include "src/Games/Scene/PrizeSO.h"

namespace Quorvel::Games::ShootingGallery {

struct ShootingGalleryPrizeSO : ::Quorvel::Games::Common::PrizeSO {
    std::string MysterySprite;
    float MoveClawOffscreenTime = 1;
    float YOffscreenClawDistance = 1;
    Engine::Color MysteryValueTextColor{0.75f, 0.5f, 1, 1};
};

}  // namespace Quorvel::Games::ShootingGallery
