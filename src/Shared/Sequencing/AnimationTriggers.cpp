/*
 * Converts animation triggers to their parameter names and back. The switch in ToString is the
 * single table of names: TryParse has no list of its own but compares the given name with the
 * ToString result of each number in the enum's range. A name changed in the switch therefore
 * changes in both directions.
 */
#include "src/Shared/Sequencing/AnimationTriggers.h"

#include <string>
#include <unordered_map>

namespace Quorvel::Common {

// The view returned stays valid after the call: it points either to a literal or to a string in
// the static map.
std::string_view ToString(AnimationTriggers trigger) {
    switch (trigger) {
        case AnimationTriggers::Default:
            return "Default";
        case AnimationTriggers::AnimateIn:
            return "AnimateIn";
        case AnimationTriggers::AnimateOut:
            return "AnimateOut";
        case AnimationTriggers::Pressed:
            return "Pressed";
        case AnimationTriggers::Activate:
            return "Activate";
        case AnimationTriggers::Deactivate:
            return "Deactivate";
        case AnimationTriggers::Reconnect:
            return "Reconnect";
        case AnimationTriggers::BlastOff:
            return "BlastOff";
        case AnimationTriggers::Charging:
            return "Charging";
        case AnimationTriggers::EnactPlayerSelection:
            return "EnactPlayerSelection";
        case AnimationTriggers::EnactOpponentSelection:
            return "EnactOpponentSelection";
        case AnimationTriggers::NextAsteroid:
            return "NextAsteroid";
        case AnimationTriggers::PreEnact:
            return "PreEnact";
        case AnimationTriggers::Enact:
            return "Enact";
        case AnimationTriggers::Resolve:
            return "Resolve";
        case AnimationTriggers::PreEnactAttack:
            return "PreEnactAttack";
        case AnimationTriggers::PreEnactDefense:
            return "PreEnactDefense";
        case AnimationTriggers::EnactAttack:
            return "EnactAttack";
        case AnimationTriggers::EnactDefense:
            return "EnactDefense";
        case AnimationTriggers::ResolveAttack:
            return "ResolveAttack";
        case AnimationTriggers::ResolveDefense:
            return "ResolveDefense";
        case AnimationTriggers::DeactivateDefense:
            return "DeactivateDefense";
        case AnimationTriggers::DeactivateAttack:
            return "DeactivateAttack";
        case AnimationTriggers::IntroAttack:
            return "IntroAttack";
        case AnimationTriggers::IntroDefense:
            return "IntroDefense";
        case AnimationTriggers::ChoiceLocked:
            return "ChoiceLocked";
    }
    // Like an enum's text form: the number itself.
    static std::unordered_map<int, std::string> numbers;
    // The map keeps the address of its entries as it grows, and a text is not changed once it is
    // filled in, so earlier views are unaffected. For example, 30 gives "30", built on the first
    // call only.
    auto& text = numbers[static_cast<int>(trigger)];
    if (text.empty()) text = std::to_string(static_cast<int>(trigger));
    return text;
}

// Case counts, and the output is left untouched when the result is false, so a caller can preset a
// fallback. "Pressed" is compared with the names of -1, 0 and 1 before it matches at 2.
bool TryParse(std::string_view name, AnimationTriggers& trigger) {
    // The bounds are the lowest and highest members, Default (-1) and ChoiceLocked (26). A new
    // member numbered 27 would not be found until the upper bound is raised too.
    for (int v = -1; v <= 26; ++v) {
        auto candidate = static_cast<AnimationTriggers>(v);
        if (ToString(candidate) == name) {
            trigger = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace Quorvel::Common
