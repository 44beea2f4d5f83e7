/*
 * Runs a slide and a fade side by side on one canvas group and waits for both before returning.
 */
#include "src/Shell/Goals/GoalRewardAnimatorHomeScreenSeason.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Shell::Goals {

using namespace Common::Sequencing;
using namespace Common::Sequencing::Extensions::Async;

Engine::Task<void> GoalRewardAnimatorHomeScreenSeason::AnimateIn() {
    if (!container) co_return;
    auto& transform = container->GetGameObject().GetTransform();
    // The position is reset but the alpha is not, so the fade starts from the group's current
    // value.
    transform.SetLocalPosition(startPosition);
    auto move = Tasks::MoveToLocal(transform, endPosition, containerUpDuration);
    // With the defaults the fade waits 0.15 and lasts 0.85, ending with the slide at 1. A delay
    // longer than the slide gives length 0, not a negative one.
    auto fade = Tasks::Chain(
        {Tasks::Wait(fadeDelay), Tasks::Fade(*container, 1.0f, std::max(0.0f, containerUpDuration - fadeDelay))});
    co_await Async(Tasks::All({move, fade}));
}

Engine::Task<void> GoalRewardAnimatorHomeScreenSeason::AnimateOut() {
    if (!container) co_return;
    auto& transform = container->GetGameObject().GetTransform();
    auto move = Tasks::MoveToLocal(transform, startPosition, containerDownDuration);
    auto fade = Tasks::Fade(*container, 0.0f, std::max(0.0f, containerDownDuration - fadeDelay));
    co_await Async(Tasks::All({move, fade}));
}

}  // namespace Quorvel::Shell::Goals
