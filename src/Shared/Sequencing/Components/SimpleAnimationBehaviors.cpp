#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Components {

SimpleAnimController& SimpleAnimationBehaviors::Controller() const {
    if (!myAnimCtrler) throw QuorvelException("SimpleAnimationBehaviors has no animation controller.");
    return *myAnimCtrler;
}

void SimpleAnimationBehaviors::SetEnabled(bool isEnabled) {
    GetGameObject().SetActive(isEnabled);
}

Sequencing::FutureRef<Sequencing::AnimationTriggerTask> SimpleAnimationBehaviors::AnimateOn() {
    return Controller().WaitForAnimationComplete(animateOnTrigger);
}

Sequencing::FutureRef<Sequencing::AnimationTriggerTask> SimpleAnimationBehaviors::AnimateOff() {
    return Controller().WaitForAnimationComplete(animateOffTrigger);
}

void SimpleAnimationBehaviors::Reconnect() {
    Controller().Reconnect();
}

}  // namespace Quorvel::Common::Components
