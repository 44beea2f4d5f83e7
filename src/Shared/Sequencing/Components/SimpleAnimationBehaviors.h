#pragma once
// SimpleAnimationBehaviors: a ready-made on/off pair of trigger animations on
// top of a SimpleAnimController.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"

namespace Quorvel::Common::Components {

class SimpleAnimationBehaviors : public Engine::Component {
public:
    Engine::Ref<SimpleAnimController> myAnimCtrler;
    AnimationTriggers animateOnTrigger = AnimationTriggers::AnimateIn;
    AnimationTriggers animateOffTrigger = AnimationTriggers::AnimateOut;

    // Activates or deactivates its scene object.
    void SetEnabled(bool isEnabled);
    Sequencing::FutureRef<Sequencing::AnimationTriggerTask> AnimateOn();
    Sequencing::FutureRef<Sequencing::AnimationTriggerTask> AnimateOff();
    void Init() {}
    void Reconnect();

protected:
    bool WantsUpdate() const override { return false; }

private:
    SimpleAnimController& Controller() const;
};

}  // namespace Quorvel::Common::Components
