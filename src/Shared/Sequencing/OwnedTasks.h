#pragma once
// OwnedTasks: the task-engine tasks one component instance started, so that
// the instance can force-cancel its own and no other's. Killing by source file
// (Tasks::KillActiveTasksForSource) also ends the tasks of every other live
// instance of the same component, such as the panel of the next screen
// fading in while the last screen's copy is put away.
//
//     tasks.Track(Tasks::Fade(*group, 1.0f, 0.3f));
//     ...
//     tasks.KillAll();  // in OnDisable
//
// Ended uses are dropped whenever a task is tracked, so the list holds only
// what still runs (plus the one just added).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class OwnedTasks {
public:
    template <typename T>
    FutureRef<T> Track(FutureRef<T> task) {
        std::erase_if(tasks, [](const FutureRef<>& t) { return !t.IsAlive(); });
        if (task.IsAlive()) tasks.emplace_back(task);
        return task;
    }
    // Force-cancels every tracked task that still runs: none of its listeners
    // run and nothing awaiting it resumes.
    void KillAll() {
        std::vector<FutureRef<>> running;
        running.swap(tasks);
        for (const auto& t : running) {
            if (Future* f = t.Live()) f->ForceCancel();
        }
    }
    std::size_t RunningCount() const {
        return static_cast<std::size_t>(
            std::count_if(tasks.begin(), tasks.end(), [](const FutureRef<>& t) { return t.IsAlive(); }));
    }

private:
    std::vector<FutureRef<>> tasks;
};

}  // namespace Quorvel::Common::Sequencing
