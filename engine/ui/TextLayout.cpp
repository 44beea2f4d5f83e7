#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

std::uint64_t g_builds = 0;

// Past this length a word is not measured whole before wrapping.
constexpr std::size_t LONG_WORD_BYTES = 256;

std::size_t NextCodepoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Items and lines are written into slots of the result's vectors, which
// keep their capacity (and their strings theirs) from layout to layout: a
// text laid out again in a warm buffer allocates nothing.
struct Builder {
    const TextLayoutSettings& st;
    TextLayoutResult& out;
    std::vector<TextItem>& line;  // the line being filled, in slots
    std::size_t lineCount = 0;
    std::size_t itemCount = 0;
    std::size_t lineItems = 0;
    float x = 0;
    float top = 0;
    int lastRun = -1;

    Builder(const TextLayoutSettings& s, TextLayoutResult& o, std::vector<TextItem>& lineSlots)
        : st(s), out(o), line(lineSlots) {
        out.size = {};
    }

    bool LineEmpty() const { return lineItems == 0; }
    TextItem& LastOnLine() { return line[lineItems - 1]; }
    // A slot for the next item of the line, reset (its strings keep their
    // capacity).
    TextItem& NextOnLine() {
        if (lineItems == line.size()) line.emplace_back();
        TextItem& it = line[lineItems++];
        it.text.clear();
        it.link.clear();
        it.font.reset();
        it.sprite.reset();
        it.position = {};
        it.size = {};
        it.baseline = 0;
        it.color = Color();
        it.inheritsColor = true;
        it.ownAlpha = false;
        it.underline = false;
        it.line = 0;
        return it;
    }

    void EndLine(float fallbackHeight, float fallbackAscent) {
        float ascent = 0, descent = 0;
        for (std::size_t k = 0; k < lineItems; ++k) {
            const TextItem& it = line[k];
            float a = it.sprite ? it.size.y : static_cast<float>(it.font->Ascent());
            float d = it.sprite ? 0.0f : it.size.y - a;
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
        }
        if (LineEmpty()) {
            ascent = fallbackAscent;
            descent = fallbackHeight - fallbackAscent;
        }
        float height = ascent + descent;
        TextLine l;
        l.top = top;
        l.height = height;
        l.width = x;
        l.firstItem = static_cast<int>(itemCount);
        l.itemCount = static_cast<int>(lineItems);
        for (std::size_t k = 0; k < lineItems; ++k) {
            TextItem& it = line[k];
            float a = it.sprite ? it.size.y : static_cast<float>(it.font->Ascent());
            it.position.y = top + ascent - a;
            it.baseline = top + ascent;
            it.line = static_cast<int>(lineCount);
            if (itemCount == out.items.size()) out.items.emplace_back();
            out.items[itemCount++] = it;  // copy-assigned: the slot's strings keep their capacity
            it.font.reset();              // the line's slots hold no font or sprite between layouts
            it.sprite.reset();
        }
        if (lineCount == out.lines.size()) out.lines.emplace_back();
        out.lines[lineCount++] = l;
        out.size.x = std::max(out.size.x, x);
        top += height + st.lineSpacing;
        lineItems = 0;
        x = 0;
        lastRun = -1;
    }

    void Append(int runIndex, const TextRun& run, const std::shared_ptr<Font>& font, std::string_view piece) {
        if (!LineEmpty() && lastRun == runIndex && !LastOnLine().sprite) {
            auto& last = LastOnLine();
            float before = last.size.x;
            last.text.append(piece);
            last.size = font->Measure(last.text);
            x += last.size.x - before;
            return;
        }
        TextItem& it = NextOnLine();
        it.text.assign(piece);
        it.font = font;
        it.size = font->Measure(piece);
        it.position.x = x;
        it.color = run.color;
        it.inheritsColor = run.inheritsColor;
        it.ownAlpha = run.ownAlpha;
        it.underline = run.underline;
        it.link.assign(run.link);
        x += it.size.x;
        lastRun = runIndex;
    }

    // Drops the slots past what this layout filled.
    void Finish() {
        out.items.resize(itemCount);
        out.lines.resize(lineCount);
        if (!out.lines.empty()) out.size.y = out.lines.back().top + out.lines.back().height;
    }
};

FontStyle StyleOf(const TextRun& r) {
    if (r.bold && r.italic) return FontStyle::BoldItalic;
    if (r.bold) return FontStyle::Bold;
    if (r.italic) return FontStyle::Italic;
    return FontStyle::Normal;
}

}  // namespace

std::uint64_t TextLayout::BuildCount() {
    return g_builds;
}

TextLayoutResult TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutSettings& st) {
    TextLayoutResult out;
    BuildInto(runs, st, out);
    return out;
}

void TextLayout::BuildInto(const std::vector<TextRun>& runs, const TextLayoutSettings& st,
                           TextLayoutResult& out) {
    ++g_builds;
    auto getFont = st.measureOnly ? &Font::ForMeasure : &Font::Get;
    // One line buffer serves every layout (a layout never starts another).
    thread_local std::vector<TextItem> lineSlots;
    Builder b(st, out, lineSlots);
    auto baseFont =
        getFont(st.fontFamily, std::max(1, static_cast<int>(std::lround(st.fontSize * st.pixelScale))),
                FontStyle::Normal);
    if (!baseFont) {
        b.Finish();
        return;
    }
    float lastHeight = static_cast<float>(baseFont->LineHeight());
    float lastAscent = static_cast<float>(baseFont->Ascent());
    bool wrap = st.wrapWidth >= 0;
    for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
        const TextRun& run = runs[ri];
        float units = run.size > 0 ? run.size : st.fontSize;
        int px = std::max(1, static_cast<int>(std::lround(units * st.pixelScale)));
        auto font = getFont(st.fontFamily, px, StyleOf(run));
        if (!font) continue;
        lastHeight = static_cast<float>(font->LineHeight());
        lastAscent = static_cast<float>(font->Ascent());
        if (run.lineBreak) {
            b.EndLine(lastHeight, lastAscent);
            continue;
        }
        if (run.isSprite) {
            std::shared_ptr<Sprite> sprite;
            if (st.sprites)
                sprite =
                    run.spriteIndex >= 0 ? st.sprites->Get(run.spriteIndex) : st.sprites->Get(run.spriteName);
            // A name the text's own set lacks comes from the shared set; an
            // index only ever means the text's own set.
            if (!sprite && run.spriteIndex < 0 && st.namedSprites)
                sprite = st.namedSprites->Get(run.spriteName);
            if (!sprite) continue;
            float h = static_cast<float>(font->Ascent());
            float w = sprite->Size().y > 0 ? h * sprite->Size().x / sprite->Size().y : h;
            if (wrap && b.x > 0 && b.x + w > st.wrapWidth) b.EndLine(lastHeight, lastAscent);
            TextItem& it = b.NextOnLine();
            it.sprite = sprite;
            it.font = font;
            it.position.x = b.x;
            it.size = {w, h};
            it.color = run.spriteColor;
            it.inheritsColor = run.spriteInheritsColor;
            it.ownAlpha = run.ownAlpha;
            it.link.assign(run.link);
            b.x += w;
            b.lastRun = -1;
            continue;
        }
        // Without wrapping a run is one piece, measured once.
        const std::string_view s = run.text;
        if (!wrap) {
            if (!s.empty()) b.Append(ri, run, font, s);
            continue;
        }
        // Tokens: runs of spaces and runs of other characters.
        std::size_t i = 0;
        while (i < s.size()) {
            bool space = s[i] == ' ';
            std::size_t j = i;
            while (j < s.size() && (s[j] == ' ') == space) ++j;
            const std::string_view token = s.substr(i, j - i);
            i = j;
            // A long word is measured only as far as a line reaches.
            float w = token.size() <= LONG_WORD_BYTES || font->FitBytes(token, st.wrapWidth) == token.size()
                          ? font->Measure(token).x
                          : std::numeric_limits<float>::infinity();
            if (space) {
                if (b.x == 0 && b.lineCount > 0 && b.LineEmpty()) continue;  // no leading space after a wrap
                b.Append(ri, run, font, token);
                continue;
            }
            if (b.x > 0 && b.x + w > st.wrapWidth) {
                // Trailing spaces do not count on the line they end.
                b.EndLine(lastHeight, lastAscent);
            }
            if (w <= st.wrapWidth || b.x > 0) {
                b.Append(ri, run, font, token);
                continue;
            }
            // A word longer than a line: break between characters, each
            // line's piece found in one pass over about what it holds.
            std::size_t k = 0;
            while (k < token.size()) {
                const std::string_view rest = token.substr(k);
                std::size_t n = font->FitBytes(rest, st.wrapWidth - b.x);
                if (n == 0) n = NextCodepoint(rest, 0);  // a line holds one character at least
                b.Append(ri, run, font, rest.substr(0, n));
                k += n;
                if (k < token.size()) b.EndLine(lastHeight, lastAscent);
            }
        }
    }
    b.EndLine(lastHeight, lastAscent);
    b.Finish();
}

}  // namespace Engine
