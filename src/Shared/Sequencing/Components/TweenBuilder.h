#pragma once
// TweenBuilder: an animation described as data (by a designer) instead of in
// code: a duration, an easing curve, loops, a list of sub-tweens driven
// together by one tween task with the same eased progress, and callbacks at
// the start and the end. Code calls Run (or Immediate to jump to the end).
//
// Run during a run restarts the same tween and waits on it too: onStart runs
// for every Run, and onComplete once per Run when the tween ends. When the
// task engine kills the tween without completing it (a force-cancel), the
// waiting runs are dropped and the builder lets go of the dead tween, so a
// later Run animates again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Components/ISubTween.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/LoopType.h"
#include "src/Shared/Sequencing/TweenTask.h"

namespace Quorvel::Common::Components {

class TweenBuilder {
public:
    TweenBuilder() = default;
    TweenBuilder(const TweenBuilder&) = delete;
    TweenBuilder& operator=(const TweenBuilder&) = delete;
    ~TweenBuilder();

    float duration = 1;
    Utils::EaseType ease = Utils::EaseType::Linear;
    int loops = 0;
    Sequencing::LoopType loopType = Sequencing::LoopType::Restart;
    std::vector<std::shared_ptr<ISubTween>> tweenedProperties;
    std::vector<std::function<void()>> onStart;
    std::vector<std::function<void()>> onComplete;

    // Starts RunAsync without waiting for it.
    void Run(std::source_location where = std::source_location::current());
    // Ends when the animation has ended.
    Engine::Task<void> RunAsync();
    // onStart, every sub-tween at its end value, onComplete. A running tween
    // goes on.
    void Immediate();
    static void Scrub(TweenBuilder* tb, float progress);

    // The running tween; null when idle.
    Sequencing::FutureRef<Sequencing::TweenTask<TweenBuilder*>> RunningTween() const;

private:
    void ReleaseTween();
    static void Invoke(const std::vector<std::function<void()>>& callbacks);

    Sequencing::FutureRef<Sequencing::TweenTask<TweenBuilder*>> tween;
};

}  // namespace Quorvel::Common::Components
