#pragma once
// CannonElements: one side's group of cannon, target and water meter (the
// scene assets "PlayerElements" and "OpponentElements").

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Games/Jabberlow/Game/WaterCannon.h"
#include "src/Games/Jabberlow/Game/WaterMeter.h"
#include "src/Games/Jabberlow/Game/WaterTarget.h"

namespace Quorvel::Games::ShootingGallery {

class CannonElements : public Engine::Component {
public:
    Engine::Ref<ShootingGallery::WaterCannon> WaterCannon;
    Engine::Ref<ShootingGallery::WaterTarget> WaterTarget;
    Engine::Ref<ShootingGallery::WaterMeter> WaterMeter;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::ShootingGallery
