#pragma once
// ShootingGalleryArt: the shooting gallery's own templates, drawn with plain
// shapes, the bundled font and the coin sprites on the 1080 x 1920 match
// canvas: each side's cannon elements ("ShootingGallery/PlayerElements",
// "ShootingGallery/OpponentElements"), the monkeys and their trees
// ("ShootingGallery/PlayerMonkey", "ShootingGallery/OpponentMonkey"), the
// prize board ("ShootingGallery/PrizeManager") with its stacks
// ("ShootingGallery/PrizeStack") and tokens ("ShootingGallery/Token"), the
// fire button ("ShootingGallery/FireButton") and the game's banner
// ("ShootingGallery/CentralText"); and the component names the loader finds
// them by.

#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

namespace Quorvel::Games::ShootingGallery {

struct ShootingGalleryArt {
    static void Register();
    // The sprite of a resource key (kept for the few keys the board uses;
    // null when the key names no file).
    static std::shared_ptr<Engine::Sprite> Sprite(const std::string& key);
};

}  // namespace Quorvel::Games::ShootingGallery
