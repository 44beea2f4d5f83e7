#pragma once
// OmbrithArt: the mining game's own templates, drawn with plain shapes on
// the match's 1080 x 1920 canvas: the board with its four crystals and the
// waterfalls ("Ombrith/TokenCrystals"), the carts ("Ombrith/CartManager",
// one "Ombrith/Cart" per lane), the coin piles ("Ombrith/PrizeManager",
// "Ombrith/Pile", "Ombrith/Coin"), the two miners, the bat, the click areas
// ("Ombrith/ClickAreas", "Ombrith/LaneArea"), the splash and selection
// effects and the game's banner ("Ombrith/CenterText"). Register also files
// the component type names the loading configuration binds them by.
//
// Positions inside the templates are canvas units from the screen's centre;
// the tunables the Parts give in world units (hop heights, drop speeds,
// spreads) are screen points of the 540 x 960 window, half a canvas unit.

namespace Quorvel::Games::Ombrith {

struct OmbrithArt {
    static constexpr int LANES = 4;
    static void Register();
};

}  // namespace Quorvel::Games::Ombrith
