#pragma once
// ClickAreaManager: one tappable InteractionArea per lane (index = lane - 1),
// whose ButtonValue is the lane number the player submits. The areas come
// on along the attack row (the middle crystal's token marker, where the
// piles stand) for an attacker, or along the defence row for a defender;
// the chosen area stays when the others go (its input is switched off
// before they animate off).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Ombrith/Game/Entities/TokenCrystals.h"
#include "src/Games/Scene/InteractionArea.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Ombrith {

class ClickAreaManager : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using InteractionArea = ::Quorvel::Games::Common::InteractionArea;

    // Template key of one area.
    std::string interactionTemplate;
    std::vector<Engine::Ref<InteractionArea>> areas;
    int numberOfButtons = 0;
    Engine::Ref<TokenCrystal> colStartPos, colEndPos;
    // Their heights are the attack and the defence rows; Init replaces the
    // attack marker with the middle crystal's token marker.
    Engine::Ref<Engine::Transform> playerAttackPosition;
    Engine::Ref<Engine::Transform> playerDefensePosition;
    // Where the round timer sits from each row (in the timer's parent's
    // units), so that it does not cover the areas it times.
    Engine::Vector3 attackTimerOffset{0, 0, 0};
    Engine::Vector3 defenseTimerOffset{0, 0, 0};

    Engine::Transform* PlayerAttackPosition() const { return playerAttackPosition.Get(); }
    Engine::Transform* PlayerDefensePosition() const { return playerDefensePosition.Get(); }

    void Init(TokenCrystals& tokenCrystals, std::function<void(InteractionArea&)> onClick);
    // The lane's area; null (logged) for a number outside 1..numberOfButtons.
    InteractionArea* GetArea(int value) const;
    bool IsLane(int laneNumber) const { return laneNumber >= 1 && laneNumber <= numberOfButtons; }
    // The lane's x on the attack or the defence row; nothing (logged) for a
    // number that names no lane.
    std::optional<Engine::Vector3> GetInteractionPosition(int laneNumber, bool isAttacker) const;
    void SetInputEnabled(bool isEnabled);
    void TogggleRotation(bool isEnabled);
    FutureRef<> BringOnInteractionAttack();
    FutureRef<> BringOnInteractionDefense();
    FutureRef<> AnimateOnAreas(float yPosition);
    // Every area whose input is on animates off; the others stay.
    FutureRef<> AnimateOffInteractionAreas();
    void Reconnect();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Ombrith
