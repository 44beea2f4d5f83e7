/*
 * Turns an animation bool parameter into the exact text the state machine knows it by, or into its
 * number when the value names no member. Named values return string literals and other values
 * return text kept in a static map, so the returned view stays valid after the call in both cases.
 */
#include "src/Shared/Sequencing/AnimationBooleans.h"

#include <string>
#include <unordered_map>

namespace Quorvel::Common {

// Renaming a string here breaks the link to the parameter of that name.
std::string_view ToString(AnimationBooleans value) {
    switch (value) {
        case AnimationBooleans::Default:
            return "Default";
        case AnimationBooleans::Idle:
            return "Idle";
        case AnimationBooleans::Flying:
            return "Flying";
        case AnimationBooleans::WaitingForPlayer:
            return "WaitingForPlayer";
        case AnimationBooleans::WaitingForOpponent:
            return "WaitingForOpponent";
        case AnimationBooleans::Mining:
            return "Mining";
        case AnimationBooleans::WaitChoice:
            return "WaitChoice";
        case AnimationBooleans::WaitReveal:
            return "WaitReveal";
        case AnimationBooleans::Enact:
            return "Enact";
        case AnimationBooleans::Winning:
            return "Winning";
        case AnimationBooleans::Losing:
            return "Losing";
        case AnimationBooleans::WinningAttack:
            return "WinningAttack";
        case AnimationBooleans::WinningDefense:
            return "WinningDefense";
        case AnimationBooleans::IdleAttack:
            return "IdleAttack";
        case AnimationBooleans::IdleDefense:
            return "IdleDefense";
        case AnimationBooleans::LosingAttack:
            return "LosingAttack";
        case AnimationBooleans::LosingDefense:
            return "LosingDefense";
    }
    static std::unordered_map<int, std::string> numbers;
    // A view into a local string would dangle on return. Entries of an unordered_map keep their
    // address when it grows, so views handed out earlier stay good. For example, 40 is stored as
    // "40" on the first call and reused on the next.
    auto& text = numbers[static_cast<int>(value)];
    if (text.empty()) text = std::to_string(static_cast<int>(value));
    return text;
}

}  // namespace Quorvel::Common
