/*
 * Resizes one panel with an eased tween and waits for it, so a caller that awaits either method
 * resumes when the tween has ended.
 */
#include "src/Shell/Goals/GoalRewardAnimatorHomeScreenDaily.h"

#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Shell::Goals {

using namespace Common::Sequencing;
using namespace Common::Sequencing::Extensions::Async;

Engine::Task<void> GoalRewardAnimatorHomeScreenDaily::AnimateIn() {
    if (!backgroundPanel) co_return;
    backgroundPanel->SetSizeDelta(sizeStart);
    auto grow = Tasks::Resize(*backgroundPanel, sizeEnd, panelInDuration);
    grow->SetEase(panelUpEasing);
    co_await Async(grow);
}

Engine::Task<void> GoalRewardAnimatorHomeScreenDaily::AnimateOut() {
    if (!backgroundPanel) co_return;
    // No size is set first, so closing starts from the size the panel has at that moment.
    auto shrink = Tasks::Resize(*backgroundPanel, sizeStart, panelOutDuration);
    shrink->SetEase(panelOutEasing);
    co_await Async(shrink);
}

}  // namespace Quorvel::Shell::Goals
