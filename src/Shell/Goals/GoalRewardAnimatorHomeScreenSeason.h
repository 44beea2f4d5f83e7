#pragma once
// GoalRewardAnimatorHomeScreenSeason: slides the season strip from
// startPosition to endPosition while it fades in (after fadeDelay, so it is
// fully shown when the slide ends), and back while it fades out (the fade
// ends fadeDelay before the slide).

#include "engine/core/Math.h"
#include "src/Shell/Goals/GoalRewardAnimator.h"

namespace Engine {
class CanvasGroup;
}

namespace Quorvel::Shell::Goals {

class GoalRewardAnimatorHomeScreenSeason : public GoalRewardAnimator {
public:
    Engine::CanvasGroup* container = nullptr;
    float fadeDelay = 0.15f;
    float containerUpDuration = 1;
    float containerDownDuration = 1;
    Engine::Vector3 startPosition{0, -200, 0};
    Engine::Vector3 endPosition{0, 0, 0};

    Engine::Task<void> AnimateIn() override;
    Engine::Task<void> AnimateOut() override;
};

}  // namespace Quorvel::Shell::Goals
