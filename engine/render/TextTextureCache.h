#pragma once
// Engine::TextTextureCache keeps one white texture per (font, text) so text
// that does not change is never rendered again; the draw pass tints it with
// the text's colour. Entries not used for a while are dropped once the cache
// is over its capacity.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace Engine {

class TextTextureCache {
public:
    // Null for empty text.
    static std::shared_ptr<Texture> Get(const Font& font, const std::string& utf8);
    // Texts rendered by SDL2_ttf so far.
    static std::uint64_t RenderCount();
    static std::size_t Size();
    static void SetCapacity(std::size_t entries);
    static void Clear();
};

}  // namespace Engine
