/*
 * Init turns a target position into an aim, a particle lifetime and the beam's angle and length.
 * ToggleParticles only switches that result on and off, so Init has to run again if the cannon or
 * its target moves.
 */
#include "src/Games/Jabberlow/Game/WaterCannon.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "src/Games/Jabberlow/Game/WorldUnits.h"

namespace Quorvel::Games::ShootingGallery {

void WaterCannon::Start() {
    if (cannonPS) cannonPS->Stop();
}

void WaterCannon::Init(Engine::Vector3 particlePointAtPosition) {
    const auto from = GetGameObject().GetTransform().Position();
    const Engine::Vector2 along{particlePointAtPosition.x - from.x, particlePointAtPosition.y - from.y};
    const float distance = std::sqrt(along.x * along.x + along.y * along.y);
    if (cannonPS) {
        cannonPS->Stop();
        cannonPS->Aim(along);
        // The distance is in screen units but the ratio is per world unit: at 100 screen units per
        // world unit, 510 gives 5.1 * 0.098, about 0.5 seconds.
        cannonPS->SetStartLifetime(particleLifetimeRatio * distance /
                                   ScreenPerWorldUnit(GetGameObject().GetTransform()));
    }
    if (auto* beam = spray.Get()) {
        // The beam points up at rotation 0: turn it onto the target and stretch it there.
        const float degrees = std::atan2(along.y, along.x) * 180.0f / 3.14159265f - 90.0f;
        beam->GetTransform().SetRotation(degrees);
        if (auto* rect = beam->GetTransformAs<Engine::RectTransform>()) {
            // SizeDelta is local, so the beam's scale is divided out; a zero scale keeps the raw
            // distance.
            const auto scale = beam->GetTransform().LossyScale();
            rect->SetSizeDelta({rect->SizeDelta().x, scale.y != 0 ? distance / scale.y : distance});
        }
        beam->SetActive(false);
    }
}

void WaterCannon::ToggleParticles(bool isOn) {
    if (cannonPS) {
        if (isOn)
            cannonPS->Play();
        else
            cannonPS->Stop();
    }
    if (spray) spray->SetActive(isOn);
}

}  // namespace Quorvel::Games::ShootingGallery
