#pragma once
// StateMachineBehaviour: a behaviour placed on a state of an animation state
// machine. The animation layer calls it when the state is entered, on every
// frame while it runs, and when it is left.

#include "src/Shared/Sequencing/IAnimator.h"

namespace Quorvel::Common::Sequencing {

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(IAnimator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(IAnimator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(IAnimator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

}  // namespace Quorvel::Common::Sequencing
