/*
 * Turns the target by moveSpeed degrees per second of frame time while isSpinning is set, and
 * holds its last angle otherwise.
 */
#include "src/Games/Jabberlow/Game/WaterTarget.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"

namespace Quorvel::Games::ShootingGallery {

void WaterTarget::Init() {
    isSpinning = false;
    // A second call would flip it back.
    if (spinClockwise) moveSpeed = -moveSpeed;
}

void WaterTarget::Update() {
    if (!isSpinning) return;
    auto& t = GetGameObject().GetTransform();
    t.SetLocalRotation(t.LocalRotation() + moveSpeed * static_cast<float>(Engine::Time::DeltaTime()));
}

}  // namespace Quorvel::Games::ShootingGallery
