#pragma once
// Engine::TextTextureCache keeps one white texture per (font, text) so text
// that does not change is never rendered again; the draw pass tints it with
// the text's colour.
//
// The cache is bounded by bytes: each entry counts one copy of its pixels
// (its texture drops the CPU copy once the SDL texture exists) and its key.
// All it keeps stays within CapacityBytes() (8 MiB unless set: a screen's
// texts take well under 2 MiB), and the textures no text draws any more
// within a quarter of that: past either bound the entries used longest ago
// are dropped, those no text draws first (a text still on screen keeps its
// own handle to its texture). So a long session's counters and closed
// screens leave a few megabytes behind, not the whole bound. An entry whose
// SDL texture died with a renderer is rendered again on its next use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace Engine {

class TextTextureCache {
public:
    // Null for empty text.
    static std::shared_ptr<Texture> Get(const Font& font, std::string_view utf8);
    // Texts rendered by SDL2_ttf so far.
    static std::uint64_t RenderCount();
    static std::size_t Size();
    static std::size_t Bytes();
    // The bytes of the entries no text draws now.
    static std::size_t SpareBytes();
    static std::size_t CapacityBytes();
    static void SetCapacityBytes(std::size_t bytes);
    static void Clear();
};

}  // namespace Engine
