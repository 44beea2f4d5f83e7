/*
 * Runs in two stages: AnimateProgress picks the first unclaimed card, awaits FlyBox for the
 * flight, then tweens the card's bar and only afterwards puts the fresh goal into it. The cards
 * hold cumulative progress and targets, so the fill is computed by first taking off the previous
 * card's target. Scene objects can go away during an await, so this component and the card are
 * held as Refs and tested again after one. The bounds of the last fill stay in lastFrom and lastTo
 * for the accessors.
 */
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shell/Goals/GoalCardSeason.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using namespace Common::Sequencing;
using namespace Common::Sequencing::Extensions::Async;

Engine::Task<void> SeasonBoxProgressAnimator::FlyBox(Engine::Transform* activeTarget) {
    if (!boxAnimationContainer || !boxContainer || !activeTarget || !goalCategoryContainer ||
        !goalCategoryContainer->childRoot)
        co_return;
    // The flight ends at the box's local zero, so the container goes to the target first; with the
    // box parented under it, a later move would drag the box off its start.
    boxAnimationContainer->SetPosition(activeTarget->Position());
    GoalCategoryContainer* child = goalCategoryContainer->childRoot->GetComponentInChildren<GoalCategoryContainer>();
    if (!child || child->GoalCards.empty()) co_return;
    GoalCard* claimed = child->GetGoalCardAtIndex(child->GetFirstClaimedIndex());
    if (!claimed || !claimed->AnimationTarget) co_return;
    boxContainer->GetTransform().SetPosition(claimed->AnimationTarget->Position());
    boxContainer->SetActive(true);
    Engine::Ref<SeasonBoxProgressAnimator> self(this);
    // The delay is kept in milliseconds and the wait takes seconds: 100 becomes 0.1.
    co_await Async(Tasks::Wait(static_cast<float>(boxMoveDelayMs) / 1000.0f));
    if (!self || !boxContainer) co_return;
    auto fly = Tasks::MoveToLocal(boxContainer->GetTransform(), {0, 0, 0}, boxMoveDuration);
    fly->SetEase(boxFlyEasing);
    co_await Async(fly);
}

Engine::Task<bool> SeasonBoxProgressAnimator::AnimateProgress(
    std::optional<Quorvel::List<Networking::NWUserGoal>> goals) {
    // Unlike a missing flight part, a missing card is an error: it reaches the awaiting caller as
    // an exception.
    if (!goalCategoryContainer || goalCategoryContainer->GoalCards.empty())
        throw std::runtime_error("The season strip has no card to fill");
    const int i = goalCategoryContainer->GetFirstUnclaimedIndex();
    auto* card = dynamic_cast<GoalCardSeason*>(goalCategoryContainer->GetGoalCardAtIndex(i));
    if (!card) throw std::runtime_error("The season strip's active card is not a season card");
    Engine::Ref<GoalCardSeason> cardRef(card);
    Engine::Ref<SeasonBoxProgressAnimator> self(this);
    float p = static_cast<float>(card->UserGoal().Progress);
    float t = static_cast<float>(card->UserGoal().TargetValue);

    try {
        co_await FlyBox(card->AnimationTarget);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation has to pass on; swallowed here, the fill would go on after the scope had
        // ended.
        throw;
    } catch (...) {
        // The flight is decoration: the fill and the refresh still run.
    }
    if (!self || !cardRef) co_return false;

    // With a previous target of 10, progress 14 and target 25 become 4 of 15, so the bar runs from
    // 4/15 to 5/15. The first card has no predecessor and keeps its figures.
    if (i > 0) {
        const float previous = static_cast<float>(goalCategoryContainer->GetGoalCardAtIndex(i - 1)->UserGoal().TargetValue);
        p -= previous;
        t -= previous;
    }
    // An empty segment (equal cumulative targets) has no step to fill.
    lastFrom = t > 0 ? p / t : 1.0f;
    lastTo = t > 0 ? (p + 1) / t : 1.0f;
    if (auto* fill = card->ProgressFill()) {
        Engine::Ref<Engine::Image> fillRef(fill);
        const float from = lastFrom, to = lastTo;
        auto tween = Tasks::Tween<Engine::Ref<Engine::Image>>(fillRef, fillDuration,
                                                              [from, to](Engine::Ref<Engine::Image>& image, float s) {
                                                                  if (image) image->SetFillAmount(from + (to - from) * s);
                                                              });
        co_await Async(tween);
    }
    if (!self || !cardRef) co_return false;
    if (boxContainer) boxContainer->SetActive(false);

    // Without goals the card keeps its old record, and false tells the caller that no completion
    // is known.
    if (!goals) co_return false;
    Networking::NWUserGoal goal{};
    goal.ResetState();
    for (const auto& g : *goals)
        if (g.Id == card->UserGoal().Id) goal = g;
    // The old progress is read before Init hands the card its new goal. p - p0 is then minus the
    // previous target: with the figures 4 and 14, a new progress of 15 shows as 15 + 4 - 14 = 5 of
    // 15.
    const float p0 = static_cast<float>(card->UserGoal().Progress);
    card->Init(goal, true);
    card->OverrideProgress(static_cast<float>(goal.Progress) + p - p0, t);
    co_return goal.ActiveState == Networking::NWUserGoal::GoalState::Complete;
}

}  // namespace Quorvel::Shell::Goals
