#pragma once
// OmbrithPrizeSO: the mining game's coin-drop tunables over the shared
// prize ones: the hop off the bat, when a straight drop's catch sound plays,
// and the sounds of the bat, the net and the cart.

#include <optional>
#include <string>

#include "src/Games/Scene/PrizeSO.h"

namespace Quorvel::Games::Ombrith {

struct OmbrithPrizeSO : ::Quorvel::Games::Common::PrizeSO {
    float HopHeight = 0.3f;
    // The whole hop; half of it rising.
    float HopTime = 0.2f;
    // Share of a straight drop after which the catch sound plays.
    float CatchSFXCurvePercent = 0.42f;
    std::optional<std::string> DoinkSFX;
    std::optional<std::string> NetCatchSFX;
    std::optional<std::string> MineCartCatchSFX;
};

}  // namespace Quorvel::Games::Ombrith
