#pragma once
// WaterCannon: one side's cannon. It is aimed once a match at its side's
// target; its particles live as long as they take to reach the target
// (particleLifetimeRatio seconds per world unit), and a spray beam from the
// muzzle to the target shows while it fires.

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Quorvel::Games::ShootingGallery {

class WaterCannon : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleEmitter> cannonPS;
    // The beam drawn while the cannon fires (a thin rectangle, pivot at its base).
    Engine::Ref<Engine::GameObject> spray;
    float particleLifetimeRatio = 0.09803922f;

    void Init(Engine::Vector3 particlePointAtPosition);
    void ToggleParticles(bool isOn);
    void Reconnect() { ToggleParticles(false); }
    bool IsFiring() const { return cannonPS && cannonPS->IsPlaying(); }

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::ShootingGallery
