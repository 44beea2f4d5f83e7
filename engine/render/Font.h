#pragma once
// Engine::Font: a TrueType face at one pixel size and style (SDL2_ttf),
// shared through a cache: Get() with the same arguments gives the same font.
// A family is looked up as assets/Fonts/<family><suffix>.ttf and then in the
// system's DejaVu folder; bold and italic use the family's own files
// ("-Bold", "-Oblique"/"-Italic") and fall back to synthesised styles.
//
// The cache is bounded by bytes (the faces of one file read its bytes from
// one copy in memory, counted once, and hold no file descriptor; each face
// adds what FreeType and SDL2_ttf keep for it, glyph cache included, as
// measured): past the bound, the faces used longest ago that nobody else
// holds are closed. ForMeasure() gives fonts for measuring
// only (an auto-sizing text tries many sizes): all its sizes of one family
// and style share one open face, set to the size asked for as it measures,
// and each size's font is made once (up to a bound).

#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

class Font {
public:
    static constexpr const char* DefaultFamily = "DejaVuSans";
    // Null when no file of the family can be opened.
    static std::shared_ptr<Font> Get(const std::string& family, int pixelSize,
                                     FontStyle style = FontStyle::Normal);
    // A font that measures like Get()'s, on the family and style's shared
    // measuring face (not for rendering: use Get()).
    static std::shared_ptr<Font> ForMeasure(const std::string& family, int pixelSize,
                                            FontStyle style = FontStyle::Normal);
    static void ClearCache();
    static std::size_t CacheBytes();
    static std::size_t CacheCapacityBytes();
    static void SetCacheCapacityBytes(std::size_t bytes);
    // Faces kept in the cache now.
    static std::size_t CachedCount();
    // TTF faces opened so far (both kinds).
    static std::uint64_t OpenedCount();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* Native() const;
    int PixelSize() const { return size_; }
    int LineHeight() const;  // distance between baselines
    int Ascent() const;
    int Descent() const;  // negative
    // Width and height of one line of UTF-8 text, in pixels.
    Vector2 Measure(std::string_view utf8) const;
    // How many bytes of `utf8` (whole code points, from its start) fit on
    // one line `width` pixels wide; 0 when not even the first one does. It
    // reads about as much of the text as fits, never all of a long one.
    std::size_t FitBytes(std::string_view utf8, float width) const;
    // Bytes of text measured so far by every font (what layout costs shows here).
    static std::uint64_t MeasuredBytes();
    // Identifies the face, size and style.
    const std::string& Key() const { return key_; }
    // Unique for the life of the process (a closed font's id is never reused).
    std::uint64_t Id() const { return id_; }

    struct Face;

private:
    Font(std::shared_ptr<Face> face, int size, std::string key);
    std::shared_ptr<Face> face_;
    int size_;
    std::string key_;
    std::uint64_t id_;
};

}  // namespace Engine
