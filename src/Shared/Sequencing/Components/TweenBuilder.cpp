#include "src/Shared/Sequencing/Components/TweenBuilder.h"

#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/TaskLog.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Components {
namespace {
const std::string& LoggerName() {
    static const auto* name = new std::string(Utils::FullTypeName<TweenBuilder>());
    return *name;
}
}

TweenBuilder::~TweenBuilder() {
    // The tween calls back into this builder: end it with the builder.
    if (auto* t = tween.Get()) {
        if (!t->HasEnded()) t->Cancel(false, false);
    }
    ReleaseTween();
}

void TweenBuilder::Invoke(const std::vector<std::function<void()>>& callbacks) {
    auto copy = callbacks;
    for (auto& cb : copy) {
        if (cb) cb();
    }
}

Sequencing::FutureRef<Sequencing::TweenTask<TweenBuilder*>> TweenBuilder::RunningTween() const {
    return tween.Live();
}

void TweenBuilder::ReleaseTween() {
    // The builder forgot its tween, so it hands it back to the pool itself.
    if (auto* t = tween.Get(); t && t->HasEnded()) Sequencing::Tasks::Recycle(t);
    tween.Reset();
}

void TweenBuilder::Run(std::source_location where) {
    Engine::Spawn(RunAsync(), where);
}

Engine::Task<void> TweenBuilder::RunAsync() {
    Invoke(onStart);
    Sequencing::FutureRef<Sequencing::TweenTask<TweenBuilder*>> task = RunningTween();
    if (task.IsAlive()) {
        Sequencing::TaskLog::Warn(LoggerName(),
                                  "Run called while TweenBuilder was already running. Restarting...");
        task->Restart();
    } else {
        ReleaseTween();  // a tween killed without completing is let go here
        task = Sequencing::Tasks::Tween<TweenBuilder*>(
            this, duration, [](TweenBuilder*& tb, float eased) { Scrub(tb, eased); });
        task->SetEase(ease)->SetLoops(loops)->SetLoopType(loopType)->Forget();
        tween = task;
    }
    co_await Sequencing::Extensions::Async::Async(task);
    ReleaseTween();
    Invoke(onComplete);
}

void TweenBuilder::Immediate() {
    Invoke(onStart);
    Scrub(this, 1);
    Invoke(onComplete);
}

void TweenBuilder::Scrub(TweenBuilder* tb, float progress) {
    for (auto& sub : tb->tweenedProperties) sub->Update(progress);
}

}  // namespace Quorvel::Common::Components
