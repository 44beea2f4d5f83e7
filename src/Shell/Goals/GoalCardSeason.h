#pragma once
// GoalCardSeason: a card of the season strip. Season goals carry cumulative
// targets, so the strip tells each card its own segment (SetNotchCount,
// OverrideProgress). A tap on a goal that is not complete opens the help of
// its first prize instead of reaching the screen.

#include <string>
#include <vector>

#include "src/Shell/Goals/GoalCard.h"

namespace Quorvel::Shell::Goals {

class GoalCardSeason : public GoalCard {
public:
    Engine::Text* subText = nullptr;
    std::vector<Engine::GameObject*> notches;

    void Init(const NWUserGoal& userGoal, bool showProgress) override;
    void SetSubtext(const std::string& text);
    void OverrideProgress(float actualProgress, float total);
    void SetNotchCount(int notchesToDisplay);
    int ShownNotches() const;
    void OnPanelClicked() override;
};

}  // namespace Quorvel::Shell::Goals
