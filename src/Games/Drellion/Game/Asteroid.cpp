/*
 * Dresses, places and animates one rock that is used again and again. ResetState clears the last
 * use, SetAsteroidData then stores the target and picks the sprites, and the move and animation
 * methods return futures for the caller to wait on. Showing and hiding works on the objects of the
 * three graphics, not on the rock's own object.
 */
#include "src/Games/Drellion/Game/Asteroid.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::AnimationTriggers;
using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

void Asteroid::SetEnabled(bool isEnabled) {
    for (Engine::Graphic* g : {static_cast<Engine::Graphic*>(baseAsteroid.Get()),
                               static_cast<Engine::Graphic*>(prizeTexture.Get()),
                               static_cast<Engine::Graphic*>(asteroidText.Get())})
        if (g) g->GetGameObject().SetActive(isEnabled);
}

// The rock's body alone decides this, so a rock whose prize was hidden by TurnOffAsteroidValues
// still counts as shown.
bool Asteroid::IsShown() const {
    return baseAsteroid && baseAsteroid->GetGameObject().ActiveSelf();
}

void Asteroid::ResetState() {
    SetEnabled(true);
    targetPosition = {0, 0, 0};
    myData = AsteroidData{};
    Row = -1;
    Column = -1;
    // A released asteroid shrank away; taken again, it is whole.
    if (myAnimator) {
        myAnimator->Reconnect();
        myAnimator->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    }
}

void Asteroid::TurnOffAsteroidValues() {
    if (prizeTexture) prizeTexture->GetGameObject().SetActive(false);
    if (asteroidText) asteroidText->GetGameObject().SetActive(false);
}

// A negative value is tested before the prize kind: -5 gets the negative look and the text "-5"
// even if its type is Fuel. SharedData must not be null here.
void Asteroid::SetAsteroidData(float targetX, float targetY, int targetRow, int targetCol, float startY,
                               bool isPlayers, std::int64_t value, PrizeTypes type) {
    Column = targetCol;
    Row = targetRow;
    targetPosition = {targetX, targetY, 0};
    // The start already has the target's x, so the later slide to targetPosition is purely
    // vertical.
    GetGameObject().GetTransform().SetPosition({targetX, startY, 0});
    myData = AsteroidData{value, isPlayers, type};
    const AsteroidSO& look = *SharedData;
    if (value < 0) {
        if (baseAsteroid) baseAsteroid->SetSprite(isPlayers ? look.PlayerNegativeAsteroid : look.OpponentNegativeAsteroid);
        if (prizeTexture) prizeTexture->SetSprite(look.NegativeToken);
        if (asteroidText) {
            asteroidText->SetText(std::to_string(value));
            asteroidText->SetColor(look.NegativeTokenFontColor);
        }
        return;
    }
    if (baseAsteroid) baseAsteroid->SetSprite(isPlayers ? look.PlayerAsteroid : look.OpponentAsteroid);
    if (type == PrizeTypes::Fuel) {
        if (prizeTexture) prizeTexture->SetSprite(look.FuelToken);
        // Fuel shows no number; the empty text also removes one left by an earlier use.
        if (asteroidText) asteroidText->SetText("");
    } else if (type == PrizeTypes::Token) {
        if (prizeTexture) prizeTexture->SetSprite(look.PositiveToken);
        if (asteroidText) {
            asteroidText->SetText(std::to_string(value));
            asteroidText->SetColor(look.PositiveTokenFontColor);
        }
    }
}

void Asteroid::SetAsteroidPosition() {
    GetGameObject().GetTransform().SetPosition(targetPosition);
}

// Slides to the targetPosition that SetAsteroidData stored, so that call has to come first.
Asteroid::FutureRef<> Asteroid::MoveAsteroidDownTask(float moveTimeSeconds) {
    auto move = Tasks::MoveTo(GetGameObject().GetTransform(), targetPosition, moveTimeSeconds);
    move->SetEase(EaseType::QuadEaseInOut);
    return move;
}

Asteroid::FutureRef<> Asteroid::MoveAsteoridOffScreenTask(float moveTimeSeconds, float offScreenY) {
    // Only y changes; targetPosition and myData keep their values.
    const Engine::Vector3 now = GetGameObject().GetTransform().Position();
    auto move = Tasks::MoveTo(GetGameObject().GetTransform(), {now.x, offScreenY, now.z}, moveTimeSeconds);
    move->SetEase(EaseType::QuadEaseInOut);
    return move;
}

Asteroid::FutureRef<> Asteroid::MineAsteroidTask() {
    // Without an animator the caller still gets a future to wait on.
    if (!myAnimator) return Tasks::EmptyTween();
    return myAnimator->WaitForAnimationComplete(AnimationTriggers::PreEnact);
}

Asteroid::FutureRef<> Asteroid::ReleaseAsteroidTask() {
    if (!myAnimator) return Tasks::EmptyTween();
    return myAnimator->WaitForAnimationComplete(AnimationTriggers::Enact);
}

}  // namespace Quorvel::Games::AsteroidGame
