#pragma once
// Engine::Font: a TrueType face at one pixel size and style (SDL2_ttf),
// shared through a cache: Get() with the same arguments gives the same font.
// A family is looked up as assets/Fonts/<family><suffix>.ttf and then in the
// system's DejaVu folder; bold and italic use the family's own files
// ("-Bold", "-Oblique"/"-Italic") and fall back to synthesised styles.

#include <SDL_ttf.h>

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
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* Native() const { return font_; }
    int PixelSize() const { return size_; }
    int LineHeight() const;  // distance between baselines
    int Ascent() const;
    int Descent() const;  // negative
    // Width and height of one line of UTF-8 text, in pixels.
    Vector2 Measure(std::string_view utf8) const;
    // Identifies the face, size and style (keys the text texture cache).
    const std::string& Key() const { return key_; }

private:
    Font(TTF_Font* font, int size, std::string key) : font_(font), size_(size), key_(std::move(key)) {}
    TTF_Font* font_;
    int size_;
    std::string key_;
};

}  // namespace Engine
