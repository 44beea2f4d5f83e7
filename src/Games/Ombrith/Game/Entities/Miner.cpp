/*
 * Turns the game's requests to a miner into hops and animations that the caller can sequence.
 * Nearly all movement goes through CreateSingleHop, with the lane spots computed from a lane's x,
 * the side of approach and the offsets that Init derives from the miner's width. The lane moves
 * store their destination in currentLanePosition, and MoveOffscreen later starts from it.
 * IsAttacking selects the tool shown and the exit marker, whereas many animation methods take the
 * role as an argument.
 */
#include "src/Games/Ombrith/Game/Entities/Miner.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Ombrith {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::Easing;

namespace {

// Does not clamp t: from 2 to 6, t of 0.25 gives 3.
Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// An unset marker counts as the world origin, so the moves can be built without testing every
// marker.
Engine::Vector3 At(const Engine::Ref<Engine::Transform>& marker) {
    return marker ? marker->Position() : Engine::Vector3{};
}

void Play(const std::optional<std::string>& clip) {
    if (auto sound = Quorvel::Common::SoundManager::Instance) sound->PlaySingle(clip);
}

}  // namespace

void Miner::Init() {
    float width = 0;
    if (myRect) {
        Engine::Vector3 corners[4];
        myRect->GetWorldCorners(corners);
        // Top-left to bottom-right.
        width = std::fabs(corners[3].x - corners[1].x);
    }
    minerDefenseLaneOffset = PERCENT_OF_MINER_OFFSET_DEFENSE * width;
    minerAttackLaneOffset = PERCENT_OF_MINER_OFFSET_OFFENSE * width;
}

// Follows IsAttacking each frame, so code that changes the role need not touch the tools.
// Comparing with the current state first limits SetActive to real changes.
void Miner::Update() {
    if (axe && axe->ActiveSelf() != IsAttacking) axe->SetActive(IsAttacking);
    if (net && net->ActiveSelf() == IsAttacking) net->SetActive(!IsAttacking);
}

Engine::Vector3 Miner::GetAttackPosition() const {
    return At(attackPosition);
}
Engine::Vector3 Miner::GetDefensePosition() const {
    return At(defensePosition);
}

void Miner::Reconnect(bool isAttacker) {
    IsAttacking = isAttacker;
    if (myAnimCtrl) myAnimCtrl->Reconnect();
}

void Miner::FlipCharacter(Direction directionToFace) {
    Engine::Transform& t = facing ? *facing : Transform();
    Engine::Vector3 scale = t.LocalScale();
    if (directionToFace == Direction::Right) {
        scale.x = std::fabs(scale.x);
    } else if (directionToFace == Direction::Left) {
        scale.x = -std::fabs(scale.x);
    } else {
        return;
    }
    t.SetLocalScale(scale);
}

// With a lane at x 3 and an offset of 1.4, a miner from the Left stands at 1.6 and one from the
// right at 4.4. The height comes from the row marker, not from the miner's present position.
Engine::Vector3 Miner::AttackSpot(Direction approachDirection, float lanePositionX) const {
    const float x = approachDirection == Direction::Left ? lanePositionX - minerAttackLaneOffset
                                                         : lanePositionX + minerAttackLaneOffset;
    return {x, GetAttackPosition().y, 0};
}

Engine::Vector3 Miner::DefenseSpot(Direction approachDirection, float lanePositionX) const {
    const float x = approachDirection == Direction::Left ? lanePositionX - minerDefenseLaneOffset
                                                         : lanePositionX + minerDefenseLaneOffset;
    return {x, GetDefensePosition().y, 0};
}

Miner::FutureRef<> Miner::CreateSingleHop(Engine::Vector3 startPosition, Engine::Vector3 endPosition) {
    Engine::Ref<Miner> self(this);
    const float height = hopHeight;
    auto hop =
        Tasks::Tween(self, hopDuration, [startPosition, endPosition, height](Engine::Ref<Miner>& m, float p) {
            if (!m) return;
            const Engine::Vector3 flat = Lerp(startPosition, endPosition, p);
            // The lift is added to a straight line between the two points. With a height of 1 it
            // is 0.75 at p 0.25, 1 at 0.5, where the two halves meet, and 0.75 again at 0.75, so
            // the miner lands exactly on the end point.
            const float lift = p < 0.5f ? height * Easing::QuadEaseOut(0, 1, 2 * p)
                                        : height - height * Easing::QuadEaseIn(0, 1, 2 * (p - 0.5f));
            m->Transform().SetPosition({flat.x, flat.y + lift, 0});
        });
    // The clip is copied, so the start callback does not depend on the miner still existing.
    auto sound = hopSFX;
    hop->OnStarted([sound] { Play(sound); });
    return hop;
}

// Shared by both roles' entrances. The path is read from the markers when the hop is built, but
// the jump to the starting marker and the looping pose wait until it starts.
Miner::FutureRef<> Miner::EntryHop(Engine::Ref<Engine::Transform> from, Engine::Ref<Engine::Transform> to,
                                   AnimationBooleans idle) {
    auto hop = CreateSingleHop(At(from), At(to));
    Engine::Ref<Miner> self(this);
    hop->OnStarted([self, from, idle] {
        if (!self) return;
        self->Transform().SetPosition(At(from));
        if (self->myAnimCtrl) self->myAnimCtrl->PlayLoopingAnim(idle);
    });
    // Ends the looping pose once the miner has landed; ToggleIdle stops the idle of both roles
    // here.
    hop->Then([self] {
        if (self) self->ToggleIdle(false, self->IsAttacking);
    });
    return hop;
}

Miner::FutureRef<> Miner::PlaceMinerAttack() {
    return EntryHop(offScreenAttackPosition, attackPosition, idleAttack);
}

Miner::FutureRef<> Miner::PlaceMinerDefense() {
    return EntryHop(offScreenDefensePosition, defensePosition, idleDefense);
}

void Miner::PlaceMinerOffscreenAttack() {
    Transform().SetPosition(At(offScreenAttackPosition));
}
void Miner::PlaceMinerOffscreenDefense() {
    Transform().SetPosition(At(offScreenDefensePosition));
}

Miner::FutureRef<> Miner::MoveMinerAttackToLane(Direction approachDirection, float lanePositionX,
                                                int numberOfLanesMoving,
                                                std::optional<Engine::Vector3> startPosition) {
    // The default start is where the miner stands when this is called, not when the hop plays. A
    // caller queueing this after another move should pass the position where that move ends.
    const Engine::Vector3 start = startPosition.value_or(Transform().Position());
    const Engine::Vector3 end = AttackSpot(approachDirection, lanePositionX);
    // Recorded when the move is built, so a MoveOffscreen created before the hop has played still
    // starts from the destination.
    currentLanePosition = end;
    // A count of zero or less still brings the miner to the spot, in one hop.
    if (numberOfLanesMoving <= 0) return CreateSingleHop(start, end);
    auto sequence = Tasks::Sequence();
    const float n = static_cast<float>(numberOfLanesMoving);
    for (int i = 0; i < numberOfLanesMoving; ++i) {
        // The way is cut into equal parts, each hop starting where the last ended: three lanes
        // from x 0 to 6 give hops 0 to 2, 2 to 4 and 4 to 6.
        const float from = static_cast<float>(i) / n;
        const float to = static_cast<float>(i + 1) / n;
        sequence->Append(CreateSingleHop(Lerp(start, end, from), Lerp(start, end, to)));
    }
    return sequence;
}

Miner::FutureRef<> Miner::MoveMinerDefenseToLane(Direction approachDirection, float lanePositionX,
                                                 std::optional<Engine::Vector3> startPosition) {
    const Engine::Vector3 start = startPosition.value_or(Transform().Position());
    const Engine::Vector3 end = DefenseSpot(approachDirection, lanePositionX);
    currentLanePosition = end;
    return CreateSingleHop(start, end);
}

// Sets the miner at the spot at once, without a hop or its sound.
void Miner::MinerDefensePosition(Direction approachDirection, float lanePositionX) {
    Transform().SetPosition(DefenseSpot(approachDirection, lanePositionX));
}

Miner::FutureRef<> Miner::MoveOffscreen(Direction directionToFace) {
    // The exit marker follows IsAttacking at the time of the call; a later change of role does not
    // redirect the hop.
    auto hop = CreateSingleHop(currentLanePosition,
                               At(IsAttacking ? offScreenAttackPosition : offScreenDefensePosition));
    Engine::Ref<Miner> self(this);
    // Turning waits for the hop to start, so the miner keeps facing its lane while earlier steps
    // play.
    hop->OnStarted([self, directionToFace] {
        if (self) self->FlipCharacter(directionToFace);
    });
    return hop;
}

Miner::FutureRef<> Miner::Trigger(AnimationTriggers trigger) {
    // With no animator an empty tween is returned, so callers can still chain on the result.
    if (!myAnimCtrl) return Tasks::EmptyTween();
    return myAnimCtrl->WaitForAnimationComplete(trigger);
}

Miner::FutureRef<> Miner::HideBehindWaterfall() {
    return Trigger(prerevealHideBehindWaterfall);
}

Miner::FutureRef<> Miner::IntroAnimation(bool wasAttacker) {
    return Trigger(wasAttacker ? introAttack : introDefense);
}

// The attacker's swing also plays the mining sound when it starts; the net swing adds none.
Miner::FutureRef<> Miner::ResolveAttackAnimation(bool wasAttacker) {
    auto swing = Trigger(wasAttacker ? swingAxe : swingNet);
    if (wasAttacker) {
        auto sound = mineSFX;
        swing->OnStarted([sound] { Play(sound); });
    }
    return swing;
}

Miner::FutureRef<> Miner::RoundLossAnimation(bool wasAttacker) {
    return Trigger(wasAttacker ? loseRoundAttack : loseRoundDefense);
}

// The attacker animates and hops away at the same time. The defender plays its animation first and
// is then moved to its off-screen marker without a hop, so dirToFace has no effect for it.
Miner::FutureRef<> Miner::PostRevealAnimation(bool wasAttacker, Direction dirToFace) {
    if (wasAttacker) return Tasks::All({Trigger(postRevealAttacker), MoveOffscreen(dirToFace)});
    auto hide = Trigger(postRevealHideBehindWaterfall);
    Engine::Ref<Miner> self(this);
    hide->Then([self] {
        if (self) self->PlaceMinerOffscreenDefense();
    });
    return hide;
}

void Miner::ToggleIdle(bool shouldPlay, bool isAttacking) {
    ToggleAnimationWithParams(shouldPlay, isAttacking, idleAttack, idleDefense);
}

void Miner::PlayWinningAnimation(bool shouldPlay, bool isAttacking) {
    ToggleAnimationWithParams(shouldPlay, isAttacking, gameWinFlipAxe, gameWinFlipNet);
}

void Miner::ToggleLoseAnimation(bool shouldPlay, bool isAttacking) {
    ToggleAnimationWithParams(shouldPlay, isAttacking, gameLoseAttack, gameLoseDefense);
}

// Starting picks one pose by role, but stopping ends both, so a caller may stop the pose without
// knowing which role began it.
void Miner::ToggleAnimationWithParams(bool shouldPlay, bool isAttacking, AnimationBooleans attackAnim,
                                      AnimationBooleans defenseAnim) {
    if (!myAnimCtrl) return;
    if (shouldPlay) {
        myAnimCtrl->PlayLoopingAnim(isAttacking ? attackAnim : defenseAnim);
        return;
    }
    myAnimCtrl->StopLoopAnim(attackAnim);
    myAnimCtrl->StopLoopAnim(defenseAnim);
}

}  // namespace Quorvel::Games::Ombrith
