#pragma once
// Engine::RichText parses the engine's rich-text tags into runs of uniform
// style. Tags:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> ... </color>
//   <alpha=#AA> ... </alpha>       alpha of the following text
//   <b> </b>  <i> </i>  <u> </u>   bold, italic, underline
//   <size=N> <size=N%> </size>     size in layout units or percent of the base
//   <sprite name="x"> <sprite=N> <sprite index=N>, with tint=1 (the text's
//                                  colour) or color=#...; a sprite is one run
//   <link="id"> ... </link>        the runs inside report `id` when tapped
//   <br> and '\n'                  line breaks
//   <noparse> ... </noparse>       tags inside are text
// An unknown tag, or a '<' without a closing '>', is text as written.
// Escape() makes any text (a player's name, a server message) show as
// written, whatever tags it contains.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct TextRun {
    std::string text;
    Color color = Color::White();
    // The colour is the base colour (no colour tag is open), and whether an
    // alpha tag set its alpha: a text that resolves runs against its own
    // colour later (Resolve) parses once for any colour.
    bool inheritsColor = true;
    bool ownAlpha = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    float size = 0;  // layout units; 0 = the text's own size
    std::string link;
    bool lineBreak = false;
    bool isSprite = false;
    std::string spriteName;  // by name, or
    int spriteIndex = -1;    // by index
    Color spriteColor = Color::White();
    bool spriteInheritsColor = false;  // tint=1 with no colour tag open

    // `color` against the base colour `base`, as if parsed with it.
    static Color Resolve(Color color, bool inherits, bool ownAlpha, Color base) {
        if (!inherits) return color;
        return Color(base.r, base.g, base.b, ownAlpha ? color.a : base.a);
    }
};

class RichText {
public:
    // `baseSize` resolves percent sizes.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor = Color::White(),
                                      float baseSize = 0, bool richText = true);
    // Parses into `runs`, reusing its slots (and their strings' capacity), so
    // a text parsed again into a warm vector allocates nothing.
    static void ParseInto(std::string_view text, std::vector<TextRun>& runs, Color baseColor = Color::White(),
                          float baseSize = 0, bool richText = true);
    static std::string Escape(std::string_view text);
    // The same into `out` (its contents replaced, its room kept).
    static void Escape(std::string& out, std::string_view text);
    // The text without tags (sprites and breaks dropped, breaks as '\n').
    static std::string StripTags(std::string_view text);
};

}  // namespace Engine
