#pragma once
// SeasonBoxProgressAnimator: after a daily box is claimed, a box flies from
// the claimed box card of the season strip's child strip into the strip's
// active card, whose bar then fills by one step of its own segment. Given
// the goals of the claim reply, it then refreshes the active card and tells
// whether that goal is now complete.
//
// The flight is decoration: a missing card or child strip only leaves it
// out. The box's own claim animation is left to designer data; the box here
// only flies.

#include <optional>

#include "engine/core/Task.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/NWUserGoal.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/EaseType.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Quorvel::Shell::Goals {

class SeasonGoalCategoryContainer;

class SeasonBoxProgressAnimator : public Common::Components::QuorvelComponent {
public:
    Engine::Transform* boxAnimationContainer = nullptr;
    SeasonGoalCategoryContainer* goalCategoryContainer = nullptr;
    Engine::GameObject* boxContainer = nullptr;
    float boxMoveDuration = 1;
    int boxMoveDelayMs = 100;
    Common::Utils::EaseType boxFlyEasing = Common::Utils::EaseType::BounceEaseInOut;
    float fillDuration = 1;

    // The fill of the active card's bar over the last run (from, to).
    float LastFillFrom() const { return lastFrom; }
    float LastFillTo() const { return lastTo; }

    Engine::Task<bool> AnimateProgress(std::optional<Quorvel::List<Common::Networking::NWUserGoal>> goals);

protected:
    bool WantsUpdate() const override { return false; }

private:
    Engine::Task<void> FlyBox(Engine::Transform* activeTarget);
    float lastFrom = 0, lastTo = 0;
};

}  // namespace Quorvel::Shell::Goals
