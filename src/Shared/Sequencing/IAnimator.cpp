/*
 * Folds a name's bytes into one integer key.
 */
#include "src/Shared/Sequencing/IAnimator.h"

namespace Quorvel::Common::Sequencing {

int IAnimator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Unsigned, so UTF-8 bytes above 127 don't sign-extend into the hash's upper bits.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace Quorvel::Common::Sequencing
