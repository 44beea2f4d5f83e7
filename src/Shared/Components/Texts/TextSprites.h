#pragma once
// TextSprites: the client's own sprite set for texts ("token", "banana" for
// the secondary currency, "up-arrow", "down-arrow", "gem") and for the
// navigation bar ("back-arrow", "settings"). It is drawn by
// assets/Sprites/make_text_sprites.py; the sprite tags of the score texts
// and the currency formats name its sprites.
//
// Atlas() loads it on first use and hands out the same set while anyone
// holds it (this class keeps only a weak handle, so nothing of it outlives
// its holders). The host makes it the texts' default set at start-up.

#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"

namespace Quorvel::Common::Components {

class TextSprites {
public:
    static constexpr const char* ATLAS_KEY = "Sprites/TextSprites";
    static constexpr const char* BACK_ARROW = "back-arrow";
    static constexpr const char* SETTINGS = "settings";
    static constexpr const char* SECONDARY_CURRENCY = "banana";

    // The set; null (and an error line) when the asset is missing.
    static std::shared_ptr<Engine::SpriteAtlas> Atlas();
    // One sprite of the set; null when the set or the name is missing.
    static std::shared_ptr<Engine::Sprite> Get(const std::string& name);
};

}  // namespace Quorvel::Common::Components
