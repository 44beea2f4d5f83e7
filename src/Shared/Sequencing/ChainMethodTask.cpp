/*
 * Runs tasks one after another, making each only when its turn comes. Init calls the first method
 * at once, CallStep listens to the task it returned, and that task's completion leads through
 * Advance to the next method or to the end of the chain. Pause, Resume and Cancel reach only the
 * current step, as later tasks do not exist yet.
 */
#include "src/Shared/Sequencing/ChainMethodTask.h"

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Sequencing {

void ChainMethodTask::Init(std::vector<Method> args) {
    Future::Init(Engine::Segment::Update);
    if (args.size() < 2) throw QuorvelException("At least two methods are required to create a Chain");
    chain = std::move(args);
    index = 0;
    CallStep();
}

void ChainMethodTask::Init(std::initializer_list<Method> args) {
    Future::Init(Engine::Segment::Update);
    if (args.size() < 2) throw QuorvelException("At least two methods are required to create a Chain");
    // The elements of an initializer list are const, so they are copied here, whereas the vector
    // overload can move its list.
    chain.assign(args.begin(), args.end());
    index = 0;
    CallStep();
}

void ChainMethodTask::CallStep() {
    current = chain[index]();
    Future* task = current.Get();
    if (!task) return;
    ListenOnComplete<ChainMethodTask>(*task, [](ChainMethodTask& self) { self.Advance(); });
}

void ChainMethodTask::Advance() {
    ++index;
    // With three methods, the third completion raises index to 3 and ends the chain; calling on
    // would read past the end.
    if (index == static_cast<int>(chain.size())) {
        SetIsComplete(true);
        return;
    }
    CallStep();
}

FutureRef<Future> ChainMethodTask::Pause() {
    Future::Pause();
    if (Future* t = current.Get()) t->Pause();
    return this;
}

FutureRef<Future> ChainMethodTask::Resume() {
    Future::Resume();
    if (Future* t = current.Get()) t->Resume();
    return this;
}

void ChainMethodTask::Cancel(bool shouldComplete, bool shouldNotify) {
    const std::uint32_t use = UseId();
    // With shouldComplete each step's completion calls the next function;
    // its task is then cancelled the same way, until the chain completes.
    for (;;) {
        Future* t = current.Get();
        if (!t || t->IsComplete() || UseId() != use || HasEnded()) break;
        const FutureRef<> step = current;
        t->Cancel(shouldComplete, shouldNotify);
        // Another round is needed only if completing the step put a new task in current. The same
        // use still there means the chain did not move on, and a cancel without completion stops
        // after one step.
        if (!shouldComplete || !current.Get() || current.SameUse(step)) break;
    }
    // Completing the last step may already have ended this use, and the base cancel must not touch
    // the next one.
    if (UseId() == use) Future::Cancel(shouldComplete, shouldNotify);
}

void ChainMethodTask::Cleanup() {
    Future::Cleanup();
    chain.clear();
    current.Reset();
    index = 0;
}

}  // namespace Quorvel::Common::Sequencing
