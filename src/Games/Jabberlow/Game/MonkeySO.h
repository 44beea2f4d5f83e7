#pragma once
// MonkeySO: the tunables the monkeys share. Speeds are world units per
// second (the entry's "time" is a speed too).

#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"

namespace Quorvel::Games::ShootingGallery {

struct MonkeySO {
    float TimeToMoveOnScreen = 2;
    float UpTreeSpeed = 0.9f;
    Quorvel::Common::AnimationBooleans MonkeyMoveAnimation = Quorvel::Common::AnimationBooleans::Enact;
    Quorvel::Common::AnimationTriggers ActivateMonkey = Quorvel::Common::AnimationTriggers::Activate;
    Quorvel::Common::AnimationTriggers DeactivateMonkey = Quorvel::Common::AnimationTriggers::Deactivate;
    Quorvel::Common::AnimationBooleans WinningAnimation = Quorvel::Common::AnimationBooleans::Winning;
};

}  // namespace Quorvel::Games::ShootingGallery
