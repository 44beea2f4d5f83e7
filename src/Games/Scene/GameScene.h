#pragma once
// GameScene: registers the "Game" scene, in which every mini-game runs: one
// object holding the GameLoader, which builds the rest from the loading
// configuration when the scene starts.

namespace Quorvel::Games::Common {

struct GameScene {
    static constexpr const char* NAME = "Game";
    static void Register();
};

}  // namespace Quorvel::Games::Common
