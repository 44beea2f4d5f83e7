#pragma once
// Engine::TextLayout places rich-text runs into lines, in screen pixels
// from the top-left corner of the text (y down): words wrap at spaces when a
// width is given (a word longer than the line breaks between characters),
// line height is the tallest font or sprite of the line, runs sit on a
// common baseline. Sprites are as tall as the font's ascent.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/RichText.h"

namespace Engine {

struct TextLayoutSettings {
    std::string fontFamily = Font::DefaultFamily;
    float fontSize = 36;    // layout units
    float pixelScale = 1;   // screen pixels per layout unit
    float wrapWidth = -1;   // pixels; below 0 no wrapping
    float lineSpacing = 0;  // extra pixels between lines
    const SpriteAtlas* sprites = nullptr;
    // Where sprites named by a tag are looked up when `sprites` has none of
    // that name (the app's shared set); never used for tags by index.
    const SpriteAtlas* namedSprites = nullptr;
    // Only the sizes are wanted (auto-size trials): fonts come from the
    // shared measuring faces, so no face is opened per size tried.
    bool measureOnly = false;
};

struct TextItem {
    std::string text;  // empty for sprites
    std::shared_ptr<Font> font;
    std::shared_ptr<Sprite> sprite;
    Vector2 position;    // top-left, pixels
    Vector2 size;        // pixels
    float baseline = 0;  // y of the line's baseline
    Color color;
    bool inheritsColor = true;  // see TextRun
    bool ownAlpha = false;
    bool underline = false;
    std::string link;
    int line = 0;
};

struct TextLine {
    float top = 0;
    float width = 0;
    float height = 0;
    int firstItem = 0;
    int itemCount = 0;
};

struct TextLayoutResult {
    std::vector<TextItem> items;
    std::vector<TextLine> lines;
    Vector2 size;  // pixels: widest line, total height
};

class TextLayout {
public:
    static TextLayoutResult Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);
    // Builds into `out`, reusing its buffers (and their strings'): a warm
    // result laid out again allocates nothing.
    static void BuildInto(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                          TextLayoutResult& out);
    // Layouts built so far (what a relayout costs shows here).
    static std::uint64_t BuildCount();
};

}  // namespace Engine
