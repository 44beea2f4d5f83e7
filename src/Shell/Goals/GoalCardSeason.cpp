/*
 * Adapts the goal card to a segment of a longer strip: a subtext with the remaining count, a fill
 * relative to the segment, and notches. Init writes the base fill from the goal's own numbers, so
 * OverrideProgress has to come after Init or Refresh, or its value is overwritten.
 */
#include "src/Shell/Goals/GoalCardSeason.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IPrizeService.h"

namespace Quorvel::Shell::Goals {

void GoalCardSeason::Init(const NWUserGoal& goal, bool show) {
    GoalCard::Init(goal, show);
    const int toGo = goal.TargetValue - goal.Progress;
    // Target 10 with progress 7 shows "3 MORE TO GO!". At or past the target the subtext is
    // emptied.
    SetSubtext(toGo >= 1 ? std::to_string(toGo) + " MORE TO GO!" : std::string());
}

void GoalCardSeason::SetSubtext(const std::string& text) {
    if (subText) subText->SetText(text);
}

void GoalCardSeason::OverrideProgress(float actualProgress, float total) {
    // A segment without length (equal cumulative targets) has nothing to fill.
    if (!progressBar || !progressFill || userGoal.TargetValue == 0) return;
    // Progress 5 in a segment of 20 fills 0.25, and values outside the segment are clamped to 0 or
    // 1.
    progressFill->SetFillAmount(total > 0 ? std::clamp(actualProgress / total, 0.0f, 1.0f) : 1.0f);
}

void GoalCardSeason::SetNotchCount(int notchesToDisplay) {
    // A count above the number of notches shows them all, and 0 or less hides them all.
    for (int i = 0; i < static_cast<int>(notches.size()); ++i) notches[i]->SetActive(i < notchesToDisplay);
}

int GoalCardSeason::ShownNotches() const {
    return static_cast<int>(std::count_if(notches.begin(), notches.end(),
                                          [](const Engine::GameObject* n) { return n->ActiveSelf(); }));
}

void GoalCardSeason::OnPanelClicked() {
    if (userGoal.ActiveState == NWUserGoal::GoalState::Complete) {
        GoalCard::OnPanelClicked();
        return;
    }
    if (!userGoal.Prizes || userGoal.Prizes.Count() == 0) return;
    if (auto prizes = Common::Services::ServiceLocator::Get<Common::Services::IPrizeService>())
        prizes->ShowDialogForPrizeType(userGoal.Prizes[0].Name.value_or(""));
}

}  // namespace Quorvel::Shell::Goals
