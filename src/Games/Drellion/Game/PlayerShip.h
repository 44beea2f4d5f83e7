#pragma once
// PlayerShip: the one ship of the asteroid game, flown by both players'
// boosts. It launches onto the field, thrusts up to a row (or, for a boost
// of 0, plays its fuel recharge without moving), extends its scan grid
// sideways to the mined asteroid, flies home while the field scrolls and
// idles with a looping radar blip while the players choose.
//
// The scan grid grows from its pivot edge. It faces left by default; a
// target to the right mirrors it (this engine turns only about the depth
// axis, so the half turn about the vertical axis is a mirror of the grid's
// facing parent, scanFacing).

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

class PlayerShip : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    using AnimationBooleans = Quorvel::Common::AnimationBooleans;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimCtrler;
    Engine::Ref<Engine::RectTransform> scanGridTrans;
    // The grid's parent; its x scale is the facing (1 left, -1 right).
    Engine::Ref<Engine::Transform> scanFacing;
    float secondsToReturnHome = 1;
    float secondsToBringOnScreen = 1;
    float secondsToThrust = 1;
    float timeToExtendScan = 1.5f;
    AnimationTriggers shipBlastOff = AnimationTriggers::BlastOff;
    AnimationTriggers shipCharging = AnimationTriggers::Charging;
    AnimationBooleans shipFlying = AnimationBooleans::Flying;
    AnimationBooleans shipIdle = AnimationBooleans::Idle;
    std::optional<std::string> radarBlipSFX, blastPopSFX, fuelRechargeSFX;
    float leftFacingRotation = 1;
    float rightFacingRotation = -1;
    Engine::Vector3 zeroScaleVector{0, 0, 0};
    Engine::Vector3 originalScanGridScale{1, 1, 1};
    Engine::Vector3 originalScanGridDimensions{0, 0, 0};

    void Init();
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    void Reconnect(Engine::Vector3 shipPosition);
    void PlayShipIdol();
    void StopShipIdol();
    FutureRef<> PlayFuelRecharge();
    FutureRef<> PlayBlastOff();
    FutureRef<> LaunchShip(Engine::Vector3 pointToReach);
    FutureRef<> ThrustToY(int distance, float y);
    FutureRef<> ReturnToCenter(Engine::Vector3 homePosition, float rowDistance);
    FutureRef<> DeployScanGridTask(Engine::Vector3 position);
    FutureRef<> RetractScanGrid();

protected:
    bool WantsUpdate() const override { return false; }

private:
    FutureRef<> Flight(Engine::Vector3 to, float seconds);
};

}  // namespace Quorvel::Games::AsteroidGame
