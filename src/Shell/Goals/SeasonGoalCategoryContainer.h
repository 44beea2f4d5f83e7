#pragma once
// SeasonGoalCategoryContainer: the horizontal season strip. Its cards carry
// cumulative targets; Init gives each season card its own segment (notches
// and fill) and centres the strip on the first unclaimed card. Its countdown
// is the running tournament's: the time to its knockout phase, or once that
// has begun the players still in it.

#include "src/Shell/Goals/GoalCategoryContainer.h"

namespace Engine {
class ScrollRect;
}

namespace Quorvel::Shell::Goals {

class SeasonBoxProgressAnimator;

class SeasonGoalCategoryContainer : public GoalCategoryContainer {
public:
    static constexpr const char* QUALIFIER_PHASE_ENDING2 = "{0} Until Knockout Phase";
    static constexpr const char* KNOCKOUT_PHASE_COUNT = "Knockout Phase: {0} of {1} Remain";
    static constexpr int CENTRE_DELAY_MS = 100;

    Engine::ScrollRect* goalsScrollRect = nullptr;
    SeasonBoxProgressAnimator* BoxProgressAnimator = nullptr;

    void Init() override;
    Engine::Task<void> SetTimer(std::string timerFormat, Common::Services::TimeFormat timeFormatType) override;

    // Gives each season card its segment of the cumulative targets.
    void ApplySegments();

private:
    Engine::Task<void> CentreOnFirstUnclaimed();
};

}  // namespace Quorvel::Shell::Goals
