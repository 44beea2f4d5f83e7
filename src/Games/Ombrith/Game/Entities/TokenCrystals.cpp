/*
 * Supplies the board's scale and checks its crystals before lanes are laid out from them.
 */
#include "src/Games/Ombrith/Game/Entities/TokenCrystals.h"

#include <stdexcept>
#include <string>

namespace Quorvel::Games::Ombrith {

float TokenCrystals::BoardUnit() const {
    // Measured in world space on each call, so offsets scaled by it follow the marker's current
    // size.
    if (!unitMarker) return 1;
    return unitMarker->WorldRect().Size().x;
}

int TokenCrystals::RequireLanes() const {
    const int count = static_cast<int>(Crystals.size());
    if (count < MIN_LANES)
        throw std::invalid_argument("The mining board needs at least " + std::to_string(MIN_LANES) +
                                    " crystals (one per lane); it has " + std::to_string(count) + ".");
    // An empty entry is reported by lane number, from 1; passing this loop is what lets At
    // dereference without a check.
    for (int i = 0; i < count; ++i)
        if (!Crystals[static_cast<std::size_t>(i)])
            throw std::invalid_argument("The mining board's crystal " + std::to_string(i + 1) +
                                        " is missing.");
    return count;
}

}  // namespace Quorvel::Games::Ombrith
