#pragma once
// GoalRewardAnimatorHomeScreenDaily: opens the daily strip's background
// panel from sizeStart to sizeEnd (each AnimateIn starts again from
// sizeStart) and closes it back to sizeStart.

#include "engine/core/Math.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shell/Goals/GoalRewardAnimator.h"

namespace Engine {
class RectTransform;
}

namespace Quorvel::Shell::Goals {

class GoalRewardAnimatorHomeScreenDaily : public GoalRewardAnimator {
public:
    Engine::RectTransform* backgroundPanel = nullptr;
    Engine::Vector2 sizeStart{0, 32};
    Engine::Vector2 sizeEnd{0, 300};
    float panelInDuration = 1;
    float panelOutDuration = 1;
    Common::Utils::EaseType panelUpEasing = Common::Utils::EaseType::Spring;
    Common::Utils::EaseType panelOutEasing = Common::Utils::EaseType::Spring;
    float topStartAlpha = 0.5f;
    float topEndAlpha = 0.8f;

    Engine::Task<void> AnimateIn() override;
    Engine::Task<void> AnimateOut() override;
};

}  // namespace Quorvel::Shell::Goals
