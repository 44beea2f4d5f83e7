/*
 * Fills in the claim prompt once the base card has switched its objects.
 */
#include "src/Shell/Goals/GoalCardFull.h"

#include "engine/ui/Text.h"

namespace Quorvel::Shell::Goals {

void GoalCardFull::SetCompleteState() {
    GoalCard::SetCompleteState();
    if (completedMessage) completedMessage->SetText(COMPLETED_MESSAGE);
}

}  // namespace Quorvel::Shell::Goals
