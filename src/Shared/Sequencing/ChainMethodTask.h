#pragma once
// ChainMethodTask: tasks made one after another by functions. The first
// function is called at Init; each later one when the task of the step before
// completes. The tasks the functions return are neither paused nor
// forgotten: they recycle themselves. A completion of a former step's task
// that arrives after the chain ended does nothing.

#include <functional>
#include <initializer_list>
#include <vector>

#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class ChainMethodTask final : public Future {
public:
    using Method = Engine::InlineFunction<FutureRef<>()>;

    ChainMethodTask() = default;

    // Throws with fewer than two functions (after the routine was started).
    void Init(std::vector<Method> args);
    // The same, copying the functions into the task's own list, whose room
    // stays from one use to the next.
    void Init(std::initializer_list<Method> args);

    bool Runner(std::uint32_t step) override { return CompositeRunner(step); }
    void Cleanup() override;
    FutureRef<Future> Pause() override;
    FutureRef<Future> Resume() override;
    void Cancel(bool shouldComplete = false, bool shouldNotify = true) override;
    std::string_view TypeName() const override { return "ChainMethodTask"; }

    Future* Current() const { return current.Get(); }

private:
    void CallStep();
    void Advance();

    std::vector<Method> chain;
    int index = 0;
    FutureRef<> current;
};

}  // namespace Quorvel::Common::Sequencing
