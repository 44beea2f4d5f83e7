#pragma once
// The animation state machine trigger and bool parameters that code drives.
// A member's name is the parameter's name, spelled exactly (ToString).

#include <string_view>

namespace Quorvel::Common {

enum class AnimationTriggers {
    Default = -1,
    AnimateIn = 0,
    AnimateOut = 1,
    Pressed = 2,
    Activate = 3,
    Deactivate = 4,
    Reconnect = 5,
    BlastOff = 7,
    Charging = 8,
    EnactPlayerSelection = 10,
    EnactOpponentSelection = 11,
    NextAsteroid = 12,
    PreEnact = 13,
    Enact = 14,
    Resolve = 15,
    PreEnactAttack = 16,
    PreEnactDefense = 17,
    EnactAttack = 18,
    EnactDefense = 19,
    ResolveAttack = 20,
    ResolveDefense = 21,
    DeactivateDefense = 22,
    DeactivateAttack = 23,
    IntroAttack = 24,
    IntroDefense = 25,
    ChoiceLocked = 26,
};

// The member's name; the number for a value that names no member.
std::string_view ToString(AnimationTriggers trigger);
// The member named `name` (exact spelling); false when there is none.
bool TryParse(std::string_view name, AnimationTriggers& trigger);

}  // namespace Quorvel::Common
