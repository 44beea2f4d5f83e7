#pragma once
// MagnetGameArt: the magnet game's own templates, drawn with plain shapes and
// the bundled font on the 1080 x 1920 canvas: the two magnets
// ("Magnet/PlayerApparatus", "Magnet/OpponentApparatus") with their charge
// buttons, the prize spawner with its token, the pedestal and the prize
// text; and the component type names its loading configuration binds.

namespace Quorvel::Games::MagnetGame {

struct MagnetGameArt {
    static constexpr int CHARGE_COUNT = 7;
    static constexpr int TOKEN_POOL = 5;
    // The fill mask's full height.
    static constexpr float MASK_HEIGHT = 150;
    static void Register();
};

}  // namespace Quorvel::Games::MagnetGame
