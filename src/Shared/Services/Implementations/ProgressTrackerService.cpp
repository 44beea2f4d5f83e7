/*
 * Turns each goals update into a stored season name and a badge count, looking the bar up every
 * time so that one bound later is found.
 */
#include "src/Shared/Services/Implementations/ProgressTrackerService.h"

#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Services {

using Networking::NWUserGoal;

IBarButtonBadges* ProgressTrackerService::Bar() const {
    if (barSource) return barSource();
    // The services sit below the views: the bar binds itself under this face.
    return ServiceLocator::Get<IBarButtonBadges>().get();
}

void ProgressTrackerService::ProgressTrackersUpdated(
    const Networking::NWUserObjectives& userProgressTrackers) {
    // A reply without a name replaces the initial "Season" with an empty string.
    activeSeasonName = userProgressTrackers.SeasonName.value_or("");
    int complete = 0;
    for (const auto& goal : userProgressTrackers.Goals) {
        if (goal.Id >= 1 && goal.ActiveState == NWUserGoal::GoalState::Complete) ++complete;
    }
    if (auto* bar = Bar()) {
        // A count of 0 is passed on too, so an earlier number does not linger.
        if (auto* badge = bar->GetBarButtonBadge(GOALS_BUTTON_KEY)) badge->Set(complete);
    }
}

}  // namespace Quorvel::Common::Services
