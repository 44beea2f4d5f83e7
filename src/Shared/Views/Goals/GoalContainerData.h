#pragma once
// GoalContainerData: the designer's layout of one group of goal cards (a goal
// category, or "Home Daily" / "Home Season" for the home screen's strips):
// its card and container templates (by template key), whether claimed cards
// stay, the card order, the timer text, the parent container and which
// cards are shown.

#include <string>

namespace Quorvel::Common::Views {

enum class GoalTimerDisplayOption { None = 0, Basic = 1, Season = 2, BoxDaily = 3 };
enum class GoalContainerDisplayStyle { All = 0, SetsOfThree = 1, FirstActive = 2 };

struct GoalContainerData {
    std::string Name;
    std::string GoalCardTemplate;
    std::string GoalCategoryContainerTemplate;
    bool RetainClaimedCards = false;
    bool ReverseCardOrder = false;
    Views::GoalTimerDisplayOption GoalTimerDisplayOption = Views::GoalTimerDisplayOption::None;
    // Name of the container this one is placed in; empty for none.
    std::string ParentContainer;
    GoalContainerDisplayStyle DisplayStyle = GoalContainerDisplayStyle::All;

    // A new record with every field of `goalContainerData`, named `containerName`.
    static GoalContainerData Copy(const GoalContainerData& goalContainerData,
                                  const std::string& containerName) {
        GoalContainerData copy = goalContainerData;
        copy.Name = containerName;
        return copy;
    }
};

}  // namespace Quorvel::Common::Views
