#pragma once
// TokenCrystals: the row of crystals that lays out the mining board's lanes,
// from left to right. Lane k (from 1) belongs to crystal k - 1, so the
// number of crystals is the number of lanes. Everything that stands on a
// lane (click areas, carts, piles) takes its x from these crystals, and
// their spacing is divided by n - 1: a board needs at least two.

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Ombrith/Game/Entities/TokenCrystal.h"

namespace Quorvel::Games::Ombrith {

class TokenCrystals : public Engine::Component {
public:
    static constexpr int MIN_LANES = 2;

    std::vector<Engine::Ref<TokenCrystal>> Crystals;
    // Its world width is one board unit, the scale of the game's fixed
    // offsets (a cart's catch point, the fan-out over it); 1 without it.
    Engine::Ref<Engine::RectTransform> unitMarker;

    float BoardUnit() const;

    // The number of lanes, once checked: throws std::invalid_argument, naming
    // the count, when there are fewer than MIN_LANES crystals or one is gone.
    int RequireLanes() const;
    // Crystal `index` (from 0); RequireLanes has vouched for it.
    TokenCrystal& At(int index) const { return *Crystals[static_cast<std::size_t>(index)]; }

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Ombrith
