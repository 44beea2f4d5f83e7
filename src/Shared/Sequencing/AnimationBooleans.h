#pragma once
// The animation state machine bool parameters that code drives. A member's
// name is the parameter's name, spelled exactly (ToString).

#include <string_view>

namespace Quorvel::Common {

enum class AnimationBooleans {
    Default = -1,
    Idle = 0,
    Flying = 1,
    WaitingForPlayer = 2,
    WaitingForOpponent = 3,
    Mining = 4,
    WaitChoice = 5,
    WaitReveal = 6,
    Enact = 7,
    Winning = 8,
    Losing = 9,
    WinningAttack = 10,
    WinningDefense = 11,
    IdleAttack = 12,
    IdleDefense = 13,
    LosingAttack = 14,
    LosingDefense = 15,
};

std::string_view ToString(AnimationBooleans value);

}  // namespace Quorvel::Common
