#pragma once
// Miner: one of the two miners. The attacker walks along the attack row,
// hop by hop, and swings an axe at a lane; the defender hops to a lane of
// the defence row, hides behind the waterfall and swings a net. A miner
// stands beside a lane's x, not on it, on the side it came from (lane x -
// offset from the Left, + offset otherwise), the offsets a share of its own
// width. Every move is a hop: an arc of hopHeight over hopDuration seconds.
// The one-shot animations and the looping poses go through the miner's
// animator by the AnimationTriggers / AnimationBooleans names below.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Ombrith/Direction.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Ombrith {

class Miner : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    using AnimationBooleans = Quorvel::Common::AnimationBooleans;

    static constexpr float PERCENT_OF_MINER_OFFSET_DEFENSE = 0.65f;
    static constexpr float PERCENT_OF_MINER_OFFSET_OFFENSE = 0.7f;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimCtrl;
    Engine::Ref<Engine::RectTransform> myRect;
    // The object mirrored to face Left (the rectangle itself keeps its size).
    Engine::Ref<Engine::Transform> facing;
    // The tool of each role: the axe shows while attacking, the net otherwise.
    Engine::Ref<Engine::GameObject> axe, net;
    float hopDuration = 0.75f;
    float hopHeight = 1;
    Engine::Ref<Engine::Transform> attackPosition, offScreenAttackPosition;
    Engine::Ref<Engine::Transform> defensePosition, offScreenDefensePosition;
    Engine::Ref<Engine::Transform> waterfallEntryPosition;
    AnimationBooleans idleAttack = AnimationBooleans::IdleAttack;
    AnimationBooleans idleDefense = AnimationBooleans::IdleDefense;
    AnimationTriggers introAttack = AnimationTriggers::IntroAttack;
    AnimationTriggers introDefense = AnimationTriggers::IntroDefense;
    AnimationTriggers prerevealHideBehindWaterfall = AnimationTriggers::PreEnactDefense;
    AnimationTriggers swingAxe = AnimationTriggers::EnactAttack;
    AnimationTriggers swingNet = AnimationTriggers::EnactDefense;
    AnimationTriggers loseRoundAttack = AnimationTriggers::DeactivateAttack;
    AnimationTriggers loseRoundDefense = AnimationTriggers::DeactivateDefense;
    AnimationTriggers postRevealAttacker = AnimationTriggers::ResolveAttack;
    AnimationTriggers postRevealHideBehindWaterfall = AnimationTriggers::ResolveDefense;
    AnimationBooleans gameWinFlipAxe = AnimationBooleans::WinningAttack;
    AnimationBooleans gameWinFlipNet = AnimationBooleans::WinningDefense;
    AnimationBooleans gameLoseAttack = AnimationBooleans::LosingAttack;
    AnimationBooleans gameLoseDefense = AnimationBooleans::LosingDefense;
    std::optional<std::string> mineSFX, hopSFX;
    bool IsAttacking = false;
    Engine::Vector3 currentLanePosition;
    float minerDefenseLaneOffset = 0;
    float minerAttackLaneOffset = 0;

    Engine::Transform& Transform() { return GetGameObject().GetTransform(); }
    Engine::Transform* WaterfallEntry() const { return waterfallEntryPosition.Get(); }

    void Init();
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    Engine::Vector3 GetAttackPosition() const;
    Engine::Vector3 GetDefensePosition() const;
    void Reconnect(bool isAttacker);
    void FlipCharacter(Direction directionToFace);
    FutureRef<> CreateSingleHop(Engine::Vector3 startPosition, Engine::Vector3 endPosition);
    FutureRef<> PlaceMinerAttack();
    FutureRef<> PlaceMinerDefense();
    void PlaceMinerOffscreenAttack();
    void PlaceMinerOffscreenDefense();
    FutureRef<> MoveMinerAttackToLane(Direction approachDirection, float lanePositionX,
                                      int numberOfLanesMoving,
                                      std::optional<Engine::Vector3> startPosition = std::nullopt);
    FutureRef<> MoveMinerDefenseToLane(Direction approachDirection, float lanePositionX,
                                       std::optional<Engine::Vector3> startPosition = std::nullopt);
    void MinerDefensePosition(Direction approachDirection, float lanePositionX);
    FutureRef<> MoveOffscreen(Direction directionToFace);
    FutureRef<> HideBehindWaterfall();
    FutureRef<> IntroAnimation(bool wasAttacker);
    FutureRef<> ResolveAttackAnimation(bool wasAttacker);
    FutureRef<> RoundLossAnimation(bool wasAttacker);
    FutureRef<> PostRevealAnimation(bool wasAttacker, Direction dirToFace);
    void ToggleIdle(bool shouldPlay, bool isAttacking);
    void PlayWinningAnimation(bool shouldPlay, bool isAttacking);
    void ToggleLoseAnimation(bool shouldPlay, bool isAttacking);
    void ToggleAnimationWithParams(bool shouldPlay, bool isAttacking, AnimationBooleans attackAnim,
                                   AnimationBooleans defenseAnim);

    // Where the miner stands at a lane: beside its x on the side it came from.
    Engine::Vector3 AttackSpot(Direction approachDirection, float lanePositionX) const;
    Engine::Vector3 DefenseSpot(Direction approachDirection, float lanePositionX) const;

protected:
    void Update() override;

private:
    FutureRef<> Trigger(AnimationTriggers trigger);
    FutureRef<> EntryHop(Engine::Ref<Engine::Transform> from, Engine::Ref<Engine::Transform> to,
                         AnimationBooleans idle);
};

}  // namespace Quorvel::Games::Ombrith
