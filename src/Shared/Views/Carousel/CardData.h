#pragma once
// One instruction card of a card carousel (designer data): a title, a body,
// an optional button label (empty: no button) and an optional picture or
// video clip (an asset key; the picture wins when both are given). Designer
// data names the picture by its asset key (SpriteKey); the carousel loads it
// into SpriteRef when no picture is given.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace Quorvel::Common::Views {

struct CardData {
    std::string Title;
    std::string Body;
    std::string ButtonLabel;
    std::shared_ptr<Engine::Sprite> SpriteRef;
    std::string SpriteKey;
    std::string VideoRef;
};

}  // namespace Quorvel::Common::Views
