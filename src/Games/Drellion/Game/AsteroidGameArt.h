#pragma once
// AsteroidGameArt: the asteroid game's object templates ("Asteroid/...":
// the field and one asteroid, the row markers, the ship, the panel with its
// boost button and fuel cell, the banners, the divider, the fades, the token
// spawner and one token), drawn with the pictures in assets/Sprites/Asteroid
// and the bundled font on the 1080 x 1920 canvas, and the component names
// the loader finds them by.

namespace Quorvel::Games::AsteroidGame {

struct AsteroidGameArt {
    static constexpr int POOL_SIZE = 14;
    static constexpr int ROWS = 5;
    static constexpr int COLUMNS = 4;
    static constexpr int BUTTONS = 3;
    static constexpr int FUEL_CELLS = 5;
    static constexpr int TOKENS = 10;
    static void Register();
};

}  // namespace Quorvel::Games::AsteroidGame
