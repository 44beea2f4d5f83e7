#include "engine/render/Font.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/AssetLocator.h"

namespace Engine {
namespace {

std::map<std::string, std::shared_ptr<Font>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>> c;
    return c;
}

std::string FindFile(const std::string& family, const std::string& suffix) {
    std::string file = family + suffix + ".ttf";
    if (auto p = AssetLocator::Resolve("Fonts/" + file); !p.empty()) return p;
    std::filesystem::path sys = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(sys, ec)) return sys.string();
    return {};
}

}  // namespace

std::shared_ptr<Font> Font::Get(const std::string& family, int pixelSize, FontStyle style) {
    if (pixelSize < 1) pixelSize = 1;
    std::string key =
        family + "|" + std::to_string(pixelSize) + "|" + std::to_string(static_cast<int>(style));
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (!TTF_WasInit()) TTF_Init();

    std::vector<std::string> suffixes;
    switch (style) {
        case FontStyle::Bold:
            suffixes = {"-Bold"};
            break;
        case FontStyle::Italic:
            suffixes = {"-Oblique", "-Italic"};
            break;
        case FontStyle::BoldItalic:
            suffixes = {"-BoldOblique", "-BoldItalic"};
            break;
        default:
            break;
    }
    std::string path;
    for (auto& s : suffixes) {
        path = FindFile(family, s);
        if (!path.empty()) break;
    }
    int synth = TTF_STYLE_NORMAL;
    if (path.empty()) {
        path = FindFile(family, "");
        if (style == FontStyle::Bold || style == FontStyle::BoldItalic) synth |= TTF_STYLE_BOLD;
        if (style == FontStyle::Italic || style == FontStyle::BoldItalic) synth |= TTF_STYLE_ITALIC;
    }
    if (path.empty()) {
        Log::WarningF("Font: no font file for the family {}", family);
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        Log::WarningF("Font: cannot open {}: {}", path, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(f, synth);
    auto font = std::shared_ptr<Font>(new Font(f, pixelSize, key));
    cache[key] = font;
    return font;
}

void Font::ClearCache() {
    Cache().clear();
}

Font::~Font() {
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

int Font::LineHeight() const {
    return TTF_FontLineSkip(font_);
}
int Font::Ascent() const {
    return TTF_FontAscent(font_);
}
int Font::Descent() const {
    return TTF_FontDescent(font_);
}

Vector2 Font::Measure(std::string_view utf8) const {
    if (utf8.empty()) return {0, static_cast<float>(TTF_FontHeight(font_))};
    int w = 0, h = 0;
    std::string s(utf8);
    TTF_SizeUTF8(font_, s.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace Engine
