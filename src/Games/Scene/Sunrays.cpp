/*
 * Tweens an object between two scales and turns it each frame; Init must run before AnimateIn,
 * which grows back to the scale saved there.
 */
#include "src/Games/Scene/Sunrays.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::Tasks;

void Sunrays::Init() {
    ToggleSpinning(false);
    if (spinClockwise) moveSpeed = -moveSpeed;
    // Read before AnimateOut starts, since that tween changes the very scale being saved.
    startingScale = GetGameObject().GetTransform().LocalScale();
    AnimateOut();
}

Sunrays::FutureRef<> Sunrays::AnimateOut() {
    return Tasks::Scale(GetGameObject().GetTransform(), minScale, animationInTime);
}

Sunrays::FutureRef<> Sunrays::AnimateIn() {
    return Tasks::Scale(GetGameObject().GetTransform(), startingScale, animationInTime);
}

void Sunrays::Reconnect() {
    ToggleSpinning(false);
    GetGameObject().GetTransform().SetLocalScale(minScale);
}

void Sunrays::Update() {
    if (!isSpinning) return;
    auto& transform = GetGameObject().GetTransform();
    // At moveSpeed 90, a frame of 0.02 s adds 1.8 degrees.
    transform.SetLocalRotation(transform.LocalRotation() +
                               static_cast<float>(Engine::Time::DeltaTime()) * moveSpeed);
}

}  // namespace Quorvel::Games::Common
