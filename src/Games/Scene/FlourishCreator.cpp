/*
 * Each flourish is a task that goes to the caller and is also kept in a list, so that OnDestroy
 * can end those still running.
 */
#include "src/Games/Scene/FlourishCreator.h"

#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

FlourishCreator::FutureRef<> FlourishCreator::Flourish() {
    if (!myAnimController) return Quorvel::Common::Sequencing::Tasks::EmptyTween();
    std::erase_if(playing, [](const FutureRef<>& task) { return !task.IsAlive(); });
    FutureRef<> task = myAnimController->WaitForAnimationComplete(flourish);
    playing.push_back(task);
    return task;
}

void FlourishCreator::OnDestroy() {
    // Moved out first, so code that a cancel sets off finds an empty list instead of the one being
    // looped over.
    auto left = std::move(playing);
    playing.clear();
    for (auto& task : left)
        if (task.IsAlive()) task->Cancel(true);
}

}  // namespace Quorvel::Games::Common
