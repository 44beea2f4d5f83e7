#pragma once
// SimpleAnimController: fires animator triggers as awaitable tasks and learns
// from the SimpleStateBehaviors on the animator's states when the animation
// that a trigger started begins and ends.
//
// Every trigger task fired and not yet completed is kept per trigger. A start
// report marks started every kept task of that trigger that has fired; an end
// report completes every kept task that was marked started. A task cancelled
// while kept leaves its animation playing: that animation's reports, up to
// its end, warn of nothing. So tasks fired
// before the state began start and complete together, and a task fired while
// the animation already runs waits for the next entry of the state.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggerTask.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"

namespace Quorvel::Common::Components {

class SimpleAnimController : public Engine::Component {
public:
    using AnimationTriggerTask = Sequencing::AnimationTriggerTask;

    // The animator it drives (set when the object is built).
    Engine::Ref<Engine::Animator> myAnimator;

    Sequencing::FutureRef<AnimationTriggerTask> WaitForAnimationComplete(AnimationTriggers trigger);
    void TriggerAnim(AnimationTriggers trigger);
    void Reconnect();
    void PlayLoopingAnim(AnimationBooleans boolTrigger);
    void StopLoopAnim(AnimationBooleans boolTrigger);

    void AnimationStartCallback(AnimationTriggers triggerLookup);
    void AnimationCompleteCallback(AnimationTriggers triggerLookup);

    // The object's name; for an object named "AnimMover", its parent's.
    std::string GetUsefulObjectName() const;

    // Kept tasks of a trigger whose use is still current.
    std::size_t RunningCount(AnimationTriggers trigger) const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    Engine::Animator& Animator() const;
    // A kept task and the trigger it was fired with.
    struct Waiting {
        AnimationTriggers trigger;
        Sequencing::FutureRef<AnimationTriggerTask> task;
    };
    // Drops kept tasks whose use ended without completing (cancelled or
    // force-cancelled): their objects may already serve another use. The
    // animation such a task fired may still be playing: its trigger is noted,
    // so that its reports (up to its end) are expected, not warned about.
    void DropEnded();
    // A task of the trigger was dropped and its animation's end has not been
    // reported since; `consume` (an end report) clears the note.
    bool EndedUnreported(AnimationTriggers trigger, bool consume);
    // Some task was ever fired with the trigger on this controller.
    bool HasFired(AnimationTriggers trigger) const;
    void MarkFired(AnimationTriggers trigger);
    bool HasWaiting(AnimationTriggers trigger) const;

    // The kept tasks of every trigger in the order they were fired, in one
    // list that keeps its room: firing a trigger, even one this controller
    // has not fired before, allocates nothing once the list is big enough.
    std::vector<Waiting> waiting = [] {
        std::vector<Waiting> room;
        room.reserve(8);
        return room;
    }();
    // The triggers ever fired: a bit per member, a list for a value that
    // names none.
    std::uint64_t firedMask = 0;
    // The triggers of dropped tasks whose animation has not reported its end
    // since (a bit per member; a value that names none is not noted).
    std::uint64_t endedMask = 0;
    std::vector<AnimationTriggers> firedOthers;
    // The tasks a start or complete callback works through, kept so a
    // callback allocates no list (a nested callback takes one of its own).
    // It has room for a few from the start, so the first callback of a
    // later round allocates none either.
    std::vector<Sequencing::FutureRef<AnimationTriggerTask>> callbackScratch = [] {
        std::vector<Sequencing::FutureRef<AnimationTriggerTask>> room;
        room.reserve(4);
        return room;
    }();
};

}  // namespace Quorvel::Common::Components
