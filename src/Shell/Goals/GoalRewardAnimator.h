#pragma once
// GoalRewardAnimator: how a goal strip shows and hides itself around a goal
// claim (the strip's container holds one as its Animator). The base does
// nothing; GoalRewardAnimatorHomeScreenDaily grows and shrinks a panel,
// GoalRewardAnimatorHomeScreenSeason slides and fades a group.

#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"

namespace Quorvel::Shell::Goals {

class GoalRewardAnimator : public Common::Components::QuorvelComponent {
public:
    virtual Engine::Task<void> AnimateIn() { co_return; }
    virtual Engine::Task<void> AnimateOut() { co_return; }

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Shell::Goals
