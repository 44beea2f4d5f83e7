/*
 * Moves the ship, plays its animations and sounds, and stretches the scan grid towards a target.
 * The movement and grid methods build a tween and return it; start effects hang on OnStarted and
 * clean-up on Then, so those run with the tween and not when it is built. Init has to run while
 * the grid still has its natural size, because DeployScanGridTask works from the size and scale
 * recorded there. Launch and thrust share Flight, whereas ReturnToCenter is a bare move without
 * the flying loop or the pop sound.
 */
#include "src/Games/Drellion/Game/PlayerShip.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::SoundManager;
using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

namespace {
void PlayOnce(const std::optional<std::string>& clip) {
    if (auto sound = SoundManager::Instance) sound->PlaySingle(clip);
}
}  // namespace

void PlayerShip::Init() {
    if (!scanGridTrans) return;
    Engine::Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
    scanGridTrans->GetWorldCorners(corners);
    // Width is taken along the top edge and height along the left one; the absolute values keep
    // both positive even when the grid is mirrored.
    originalScanGridDimensions = {std::abs(corners[1].x - corners[2].x), std::abs(corners[1].y - corners[0].y), 0};
    originalScanGridScale = scanGridTrans->LocalScale();
    scanGridTrans->GetGameObject().SetActive(false);
}

void PlayerShip::Reconnect(Engine::Vector3 shipPosition) {
    GetGameObject().GetTransform().SetPosition(shipPosition);
    if (scanGridTrans) {
        // Puts the grid back in its between-scans state, whatever size an interrupted scan left it
        // at.
        scanGridTrans->SetLocalScale(zeroScaleVector);
        scanGridTrans->GetGameObject().SetActive(false);
    }
    if (myAnimCtrler) myAnimCtrler->Reconnect();
}

void PlayerShip::PlayShipIdol() {
    if (auto sound = SoundManager::Instance) sound->PlayLoop(radarBlipSFX);
    if (myAnimCtrler) myAnimCtrler->PlayLoopingAnim(shipIdle);
}

void PlayerShip::StopShipIdol() {
    if (auto sound = SoundManager::Instance) sound->KillAllLoopSFX();
    if (myAnimCtrler) myAnimCtrler->StopLoopAnim(shipIdle);
}

PlayerShip::FutureRef<> PlayerShip::PlayFuelRecharge() {
    if (!myAnimCtrler) return Tasks::EmptyTween();
    auto task = myAnimCtrler->WaitForAnimationComplete(shipCharging);
    // The callback owns a copy of the clip name, so it needs no pointer to the ship when the sound
    // starts.
    auto clip = fuelRechargeSFX;
    task->OnStarted([clip] { PlayOnce(clip); });
    return task;
}

PlayerShip::FutureRef<> PlayerShip::PlayBlastOff() {
    if (!myAnimCtrler) return Tasks::EmptyTween();
    return myAnimCtrler->WaitForAnimationComplete(shipBlastOff);
}

PlayerShip::FutureRef<> PlayerShip::Flight(Engine::Vector3 to, float seconds) {
    auto move = Tasks::MoveTo(GetGameObject().GetTransform(), to, seconds);
    move->SetEase(EaseType::QuadEaseInOut);
    // The callbacks run later than this call, so each one tests the reference before touching the
    // ship.
    Engine::Ref<PlayerShip> self(this);
    move->OnStarted([self] {
        if (!self) return;
        PlayOnce(self->blastPopSFX);
        if (self->myAnimCtrler) self->myAnimCtrler->PlayLoopingAnim(self->shipFlying);
    });
    move->Then([self] {
        if (self && self->myAnimCtrler) self->myAnimCtrler->StopLoopAnim(self->shipFlying);
    });
    return move;
}

PlayerShip::FutureRef<> PlayerShip::LaunchShip(Engine::Vector3 pointToReach) {
    return Flight(pointToReach, secondsToBringOnScreen);
}

PlayerShip::FutureRef<> PlayerShip::ThrustToY(int distance, float y) {
    // The distance only chooses between recharging and flying; y alone sets the target. Distances
    // 1 and 3 with the same y make the same flight in secondsToThrust. The current x and z are
    // read now, not when the tween starts, so an earlier move should be over before this is
    // called.
    if (distance == 0) return PlayFuelRecharge();
    const Engine::Vector3 now = GetGameObject().GetTransform().Position();
    return Flight({now.x, y, now.z}, secondsToThrust);
}

PlayerShip::FutureRef<> PlayerShip::ReturnToCenter(Engine::Vector3 homePosition, float rowDistance) {
    // The time grows with the rows to cover: at 1 second per row, 3 rows take 3 seconds and 0 rows
    // take none.
    auto move = Tasks::MoveTo(GetGameObject().GetTransform(), homePosition, secondsToReturnHome * rowDistance);
    move->SetEase(EaseType::QuadEaseInOut);
    return move;
}

PlayerShip::FutureRef<> PlayerShip::DeployScanGridTask(Engine::Vector3 position) {
    if (!scanGridTrans) return Tasks::EmptyTween();
    const float shipX = GetGameObject().GetTransform().Position().x;
    if (scanFacing) {
        const Engine::Vector3 s = scanFacing->LocalScale();
        // Only x carries the facing, so y and z are kept. A target level with the ship counts as
        // left.
        scanFacing->SetLocalScale({position.x > shipX ? rightFacingRotation : leftFacingRotation, s.y, s.z});
    }
    const float width = originalScanGridDimensions.x > 0 ? originalScanGridDimensions.x : 1;
    // The width was measured at the original scale, so the ratio is multiplied by that scale. A
    // gap of 300 with a width of 200 and a scale of 2 gives 1.5 * 2 = 3. A width of 0 is replaced
    // by 1 to avoid dividing by zero.
    const float xScale = std::abs(position.x - shipX) / width * originalScanGridScale.x;
    auto grow = Tasks::Scale(*scanGridTrans, {xScale, originalScanGridScale.y, originalScanGridScale.z}, timeToExtendScan);
    Engine::Ref<PlayerShip> self(this);
    // The grid grows from nothing: set before the tween reads its start.
    grow->OnStarted([self] {
        if (!self || !self->scanGridTrans) return;
        self->scanGridTrans->SetLocalScale(self->zeroScaleVector);
        self->scanGridTrans->GetGameObject().SetActive(true);
    });
    return grow;
}

PlayerShip::FutureRef<> PlayerShip::RetractScanGrid() {
    if (!scanGridTrans) return Tasks::EmptyTween();
    auto shrink = Tasks::Scale(*scanGridTrans, zeroScaleVector, timeToExtendScan);
    Engine::Ref<Engine::RectTransform> grid = scanGridTrans;
    // Hiding waits for the end of the shrink, since an inactive grid would not show the
    // retraction.
    shrink->Then([grid] {
        if (grid) grid->GetGameObject().SetActive(false);
    });
    return shrink;
}

}  // namespace Quorvel::Games::AsteroidGame
