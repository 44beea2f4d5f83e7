/*
 * Moves a monkey along a vertical line between its hiding place, the foot of its tree and a share
 * of the tree's height. Init reads the scene markers once into cached positions, and the later
 * moves work from these, so it has to run first. MoveMonkey is the common path: it turns a speed
 * into a duration and loops the moving animation while the tween runs. The climbs add the
 * activation animations before or after it.
 */
#include "src/Games/Jabberlow/Game/Monkey.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "src/Games/Jabberlow/Game/WorldUnits.h"
#include "src/Shared/Sequencing/ChainMethodTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::ShootingGallery {

using Quorvel::Common::Sequencing::Tasks;

void Monkey::Init() {
    offScreenPosCached = offScreenPosition ? offScreenPosition->Position() : Engine::Vector3{};
    // The on-screen marker gives only the height; x and z stay those of the off-screen place, so
    // the entry is purely vertical. Without the marker the foot is the off-screen height.
    const float foot = onScreenPosition ? onScreenPosition->Position().y : offScreenPosCached.y;
    onScreenPosCached = {offScreenPosCached.x, foot, offScreenPosCached.z};
    const float top = winPosition ? winPosition->Position().y : foot;
    // The absolute difference keeps the height from being negative. With the foot at 100 and the
    // top at 400 it is 300, and a share of 0.5 leads to 250. Without a win marker it is 0 and
    // climbs stay at the foot.
    treeDistanceCached = {0, std::abs(top - foot), 0};
    if (monkeyTransform) monkeyTransform->SetPosition(offScreenPosCached);
}

// Skips the entry tween and puts the body straight at the foot of the tree.
void Monkey::Reconnect() {
    if (monkeyTransform) monkeyTransform->SetPosition(onScreenPosCached);
    if (myAnimatorController) myAnimatorController->Reconnect();
}

void Monkey::SetEnabled(bool isEnabled) {
    GetGameObject().SetActive(isEnabled);
}

bool Monkey::IsEnabled() const {
    return GetGameObject().ActiveInHierarchy() && Enabled();
}

// Counts vertical distance only: 300 units at 150 per second take 2 seconds. A speed of zero or
// less gives a duration of 0 instead of a division by zero.
float Monkey::CalculateTimeToMove(Engine::Vector3 startPosition, Engine::Vector3 endPosition, float speed) {
    return speed > 0 ? std::abs(endPosition.y - startPosition.y) / speed : 0.0f;
}

// startPosition only helps to work out the duration; the body is not placed there first, so it
// should already be there.
Monkey::FutureRef<> Monkey::MoveMonkey(Engine::Vector3 startPosition, Engine::Vector3 endPosition,
                                       float speed) {
    if (!monkeyTransform) return Tasks::EmptyTween();
    // Speeds are in world units but positions are in screen units. At 100 screen units per world
    // unit, a speed of 0.9 becomes 90 per second.
    const float screenSpeed = speed * ScreenPerWorldUnit(*monkeyTransform);
    auto move = Tasks::MoveTo(*monkeyTransform, endPosition,
                              CalculateTimeToMove(startPosition, endPosition, screenSpeed));
    Engine::Ref<Monkey> self(this);
    move->OnStarted([self] {
        if (self && self->myAnimatorController)
            self->myAnimatorController->PlayLoopingAnim(self->sharedData->MonkeyMoveAnimation);
    });
    move->Then([self] {
        if (self && self->myAnimatorController)
            self->myAnimatorController->StopLoopAnim(self->sharedData->MonkeyMoveAnimation);
    });
    return move;
}

Monkey::FutureRef<> Monkey::MoveMonkeyOnScreen() {
    return MoveMonkey(offScreenPosCached, onScreenPosCached, sharedData->TimeToMoveOnScreen);
}

// Gives the duration of the climb's tween alone, without the activation animations. The share is a
// fraction, so 0.5 means half the tree. Without a body the layout constant stands in for the
// measured scale.
float Monkey::CalculateTimeToMovePercentUpTree(float percentUpTheTree) const {
    const float unit = monkeyTransform ? ScreenPerWorldUnit(*monkeyTransform) : LAYOUT_UNITS_PER_WORLD_UNIT;
    return sharedData->UpTreeSpeed > 0
               ? std::abs(treeDistanceCached.y * percentUpTheTree) / (sharedData->UpTreeSpeed * unit)
               : 0.0f;
}

Monkey::FutureRef<> Monkey::MoveMonkeyUpTree(float percentUpTheTree, bool didWin) {
    const Engine::Vector3 top = onScreenPosCached + treeDistanceCached * percentUpTheTree;
    if (didWin) return MoveMonkey(onScreenPosCached, top, sharedData->UpTreeSpeed);
    Engine::Ref<Monkey> self(this);
    return Tasks::Chain(
        {[self, top]() -> FutureRef<> {
             return self ? self->MoveMonkey(self->onScreenPosCached, top, self->sharedData->UpTreeSpeed)
                         : Tasks::EmptyTween();
         },
         [self]() -> FutureRef<> { return self ? self->DeactivateMonkey() : Tasks::EmptyTween(); }});
}

// Pass the same share as for the climb: the top is worked out again from it, and a different share
// would give a wrong duration for the way down.
Monkey::FutureRef<> Monkey::MoveMonkeyDownTree(float percentUpTheTree, bool didWin) {
    const Engine::Vector3 top = onScreenPosCached + treeDistanceCached * percentUpTheTree;
    if (didWin) return MoveMonkey(top, onScreenPosCached, sharedData->UpTreeSpeed);
    Engine::Ref<Monkey> self(this);
    return Tasks::Chain(
        {[self]() -> FutureRef<> { return self ? self->ActivateMonkey() : Tasks::EmptyTween(); },
         [self, top]() -> FutureRef<> {
             return self ? self->MoveMonkey(top, self->onScreenPosCached, self->sharedData->UpTreeSpeed)
                         : Tasks::EmptyTween();
         }});
}

Monkey::FutureRef<> Monkey::ActivateMonkey() {
    if (!myAnimatorController) return Tasks::EmptyTween();
    return myAnimatorController->WaitForAnimationComplete(sharedData->ActivateMonkey);
}

Monkey::FutureRef<> Monkey::DeactivateMonkey() {
    if (!myAnimatorController) return Tasks::EmptyTween();
    return myAnimatorController->WaitForAnimationComplete(sharedData->DeactivateMonkey);
}

Monkey::FutureRef<> Monkey::MoveToWinPosition() {
    auto move = MoveMonkey(onScreenPosCached, onScreenPosCached + treeDistanceCached * 0.5f,
                           sharedData->TimeToMoveOnScreen);
    Engine::Ref<Monkey> self(this);
    // Added after MoveMonkey's own callback, which stops the moving loop.
    move->Then([self] {
        if (self && self->myAnimatorController)
            self->myAnimatorController->PlayLoopingAnim(self->sharedData->WinningAnimation);
    });
    return move;
}

}  // namespace Quorvel::Games::ShootingGallery
