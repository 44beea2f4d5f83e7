#pragma once
// GoalCardFull: a goal card that says so when its goal is complete.

#include "src/Shell/Goals/GoalCard.h"

namespace Quorvel::Shell::Goals {

class GoalCardFull : public GoalCard {
public:
    static constexpr const char* COMPLETED_MESSAGE = "GOAL COMPLETE, TAP TO CLAIM!";
    Engine::GameObject* completedPopup = nullptr;
    Engine::Text* completedMessage = nullptr;

    void SetCompleteState() override;
};

}  // namespace Quorvel::Shell::Goals
