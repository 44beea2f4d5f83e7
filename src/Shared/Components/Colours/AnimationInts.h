#pragma once
// Shared integer constants and animation-parameter hashes that screens hand
// to their animation state machines.

namespace Quorvel::Common {

struct AnimationInts {
    static constexpr int NEUTRAL = 1;
    static constexpr int GOOD = 2;
    static constexpr int BAD = 3;
    static const int ACTIVATE;
    static const int DEACTIVATE;
    static const int RESOLVE;
    static const int CHOICE_LOCKED;
    static const int ANIMATE_IN;
    static const int ANIMATE_OUT;
};

}  // namespace Quorvel::Common
