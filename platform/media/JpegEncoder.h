#pragma once
// JpegEncoder: a picture as JPEG bytes (SDL2_image). JPEG keeps no
// transparency: transparent parts are laid over white first.

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace Platform {

class JpegEncoder {
public:
    static constexpr int DEFAULT_QUALITY = 90;
    // Empty when the picture has no pixels or the encoder fails.
    static std::vector<std::uint8_t> Encode(const Engine::Texture& picture, int quality = DEFAULT_QUALITY);
};

}  // namespace Platform
