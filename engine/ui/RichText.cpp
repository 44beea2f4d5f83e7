/*
 * Turns text with inline tags into runs of uniform style, and plain text into a form whose tags do
 * not act. ParseInto walks the input once: ordinary characters gather in a pending buffer, and
 * what lies between '<' and the next '>' goes to ParseTag. A tag that changes the style first
 * flushes the buffer under the old style and only then touches the style stacks, so that order
 * must hold. A tag that is not understood goes back into the buffer as written. Style, buffer and
 * tag record live per thread and are reset for each use.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace Engine {
namespace {

std::string Lower(std::string_view s) {
    std::string o(s);
    // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
    for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return o;
}

// Removes one pair of matching quotes. Mixed quotes and a lone quote character stay as they are.
std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return std::string(v.substr(1, v.size() - 2));
    }
    return std::string(v);
}

// Takes #RGB, #RGBA, #RRGGBB, #RRGGBBAA or one of the names below, in any case and optionally
// quoted. Anything else gives nullopt, which the callers use to reject the tag or the attribute.
std::optional<Color> ParseColor(std::string_view v) {
    std::string s = Lower(Unquote(v));
    if (!s.empty() && s[0] == '#') {
        std::string hex = s.substr(1);
        if (hex.size() != 6 && hex.size() != 8 && hex.size() != 3 && hex.size() != 4) return std::nullopt;
        if (hex.size() <= 4) {
            std::string full;
            // Doubles each digit of the short forms, so "f80" becomes "ff8800".
            for (char c : hex) full += std::string(2, c);
            hex = full;
        }
        unsigned value = 0;
        auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // Parsing must reach the end of the digits, otherwise "12345g" would pass as 0x12345.
        // Eight hex digits fill 32 bits exactly, so nothing overflows.
        if (ec != std::errc() || p != hex.data() + hex.size()) return std::nullopt;
        // Six digits carry no alpha, so an opaque one is appended: 0xff8800 becomes 0xff8800ff.
        // Red is then in the top byte for both lengths.
        if (hex.size() == 6) value = (value << 8) | 0xff;
        return Color::FromRgba32(static_cast<std::uint8_t>(value >> 24),
                                 static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    }
    static const std::pair<const char*, Color> named[] = {
        {"white", Color::White()},     {"black", Color::Black()},
        {"red", Color::Red()},         {"green", Color::Green()},
        {"blue", Color::Blue()},       {"yellow", Color(1, 0.92f, 0.016f)},
        {"orange", Color(1, 0.5f, 0)}, {"purple", Color(0.63f, 0.13f, 0.94f)}};
    for (auto& [n, c] : named) {
        if (s == n) return c;
    }
    return std::nullopt;
}

// The whole string must be a number: "12px" and an empty string give nullopt. from_chars also
// refuses a leading '+', so a caller that allows one has to strip it.
std::optional<float> ParseFloat(std::string_view v) {
    std::string s = Unquote(v);
    float f = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return f;
}

// Splits `tag` into "name[=value]" and space-separated attributes.
struct Tag {
    // Lower case, as attribute names are; values keep their case and lose their quotes.
    std::string name;
    std::string value;
    // The first attrCount slots are this tag's; the rest keep their room.
    std::vector<std::pair<std::string, std::string>> attrs;
    std::size_t attrCount = 0;
    bool closing = false;
};

// The tag in `body`, or null when it is none. Parsed into one record per
// thread whose strings and attribute slots keep their room, so parsing the
// same kinds of tags again allocates nothing; valid until the next call.
const Tag* ParseTag(std::string_view body) {
    thread_local Tag t;
    t.closing = false;
    t.attrCount = 0;
    std::size_t i = 0;
    if (i < body.size() && body[i] == '/') {
        t.closing = true;
        ++i;
    }
    // A tag name follows the bracket at once ("a < b" is text).
    if (i >= body.size() || !std::isalpha(static_cast<unsigned char>(body[i]))) return nullptr;
    // Reads one "key" or "key=value" at i and moves i past it. For `sprite name="a b"` the first
    // call gives "sprite" with no value, the second "name" with "a b".
    auto readToken = [&](std::string& key, std::string& val) {
        while (i < body.size() && body[i] == ' ') ++i;
        std::size_t k0 = i;
        while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
        key = Lower(body.substr(k0, i - k0));
        val.clear();
        if (i < body.size() && body[i] == '=') {
            ++i;
            std::size_t v0 = i;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                char q = body[i++];
                while (i < body.size() && body[i] != q) ++i;
                // Steps over the closing quote so that Unquote sees both. If it is missing, the
                // value runs to the end of the body and keeps its opening quote.
                if (i < body.size()) ++i;
            } else {
                while (i < body.size() && body[i] != ' ') ++i;
            }
            val = Unquote(body.substr(v0, i - v0));
        }
    };
    readToken(t.name, t.value);
    if (t.name.empty()) return nullptr;
    while (i < body.size()) {
        // Grows only when all kept slots are in use. This must come before the references below
        // are taken, since growing can move the slots.
        if (t.attrCount == t.attrs.size()) t.attrs.emplace_back();
        auto& [k, v] = t.attrs[t.attrCount];
        readToken(k, v);
        // Trailing spaces or a stray '=' give an empty key. Its slot is not counted, and the next
        // token overwrites it.
        if (!k.empty()) ++t.attrCount;
    }
    return &t;
}

// The formatting in force while parsing. The stacks differ in meaning: colors and alphas hold the
// values to go back to, while the back of sizes and links is the value in force now.
struct Style {
    Color color;
    // Empty while no alpha tag is open; the colour's own alpha then counts.
    std::optional<float> alpha;
    // Depths, not flags, so in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0, underline = 0;
    std::vector<Color> colors;
    std::vector<std::optional<float>> alphas;
    std::vector<float> sizes;
    std::vector<std::string> links;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, float baseSize, bool richText) {
    std::vector<TextRun> runs;
    ParseInto(text, runs, baseColor, baseSize, richText);
    return runs;
}

void RichText::ParseInto(std::string_view text, std::vector<TextRun>& runs, Color baseColor, float baseSize,
                         bool richText) {
    // Runs are written into the slots `runs` already has (their strings keep
    // their capacity); the parse's own buffers are kept between parses (a
    // parse never starts another).
    std::size_t used = 0;
    // Outlives the call, so each field is reset here. Without that, a tag left open in one text
    // would style the next one.
    thread_local Style st;
    st.color = baseColor;
    st.alpha.reset();
    st.bold = st.italic = st.underline = 0;
    st.colors.clear();
    st.alphas.clear();
    st.sizes.clear();
    st.links.clear();
    thread_local std::string pending;
    pending.clear();
    static const std::string noLink;
    auto link = [&]() -> const std::string& { return st.links.empty() ? noLink : st.links.back(); };
    // The style now, as a run's fields would hold it (strings aside).
    auto style = [&] {
        TextRun r;
        r.color = st.color;
        // An open alpha tag wins over the colour's alpha, whichever of the two tags was opened
        // first.
        if (st.alpha) r.color.a = *st.alpha;
        r.inheritsColor = st.colors.empty();
        r.ownAlpha = st.alpha.has_value();
        r.bold = st.bold > 0;
        r.italic = st.italic > 0;
        r.underline = st.underline > 0;
        r.size = st.sizes.empty() ? 0 : st.sizes.back();
        return r;
    };
    // The next slot, holding the current style and no text.
    auto begin = [&]() -> TextRun& {
        if (used == runs.size()) runs.emplace_back();
        // The slot may hold a run from an earlier parse, so all its fields are written below. A
        // field added to TextRun needs a line here too, or old values show through.
        TextRun& r = runs[used++];
        const TextRun now = style();
        r.color = now.color;
        r.inheritsColor = now.inheritsColor;
        r.ownAlpha = now.ownAlpha;
        r.bold = now.bold;
        r.italic = now.italic;
        r.underline = now.underline;
        r.size = now.size;
        r.text.clear();
        r.link.assign(link());
        r.lineBreak = false;
        r.isSprite = false;
        r.spriteName.clear();
        r.spriteIndex = -1;
        r.spriteColor = Color::White();
        r.spriteInheritsColor = false;
        return r;
    };
    // Moves the pending text into a run. If the last run is text of the same style and link, it is
    // extended, so "a<b></b>c" gives the single run "ac". Sprites and line breaks are never
    // extended.
    auto flush = [&] {
        if (pending.empty()) return;
        if (used > 0) {
            auto& last = runs[used - 1];
            const TextRun now = style();
            if (!last.isSprite && !last.lineBreak && last.color == now.color &&
                last.inheritsColor == now.inheritsColor && last.ownAlpha == now.ownAlpha &&
                last.bold == now.bold && last.italic == now.italic && last.underline == now.underline &&
                last.size == now.size && last.link == link()) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        begin().text.assign(pending);
        pending.clear();
    };
    auto lineBreak = [&] {
        // Text gathered so far must take its slot before the break does.
        flush();
        begin().lineBreak = true;
    };

    bool noparse = false;
    std::size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        // Checked before anything about tags, so a newline breaks the line inside noparse and with
        // richText off as well.
        if (ch == '\n') {
            lineBreak();
            ++i;
            continue;
        }
        if (ch != '<' || !richText) {
            pending += ch;
            ++i;
            continue;
        }
        // The first '>' ends the tag, even when it stands inside a quoted value.
        std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            pending += ch;
            ++i;
            continue;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        if (noparse) {
            // Only the closing tag counts here, and a mismatch advances by one character instead
            // of skipping to '>'. Escape relies on this: in "<noparse><</noparse>" the body after
            // the inner '<' is "</noparse", so that '<' becomes text and the next one closes.
            if (Lower(body) == "/noparse") {
                noparse = false;
                i = close + 1;
            } else {
                pending += ch;
                ++i;
            }
            continue;
        }
        const Tag* tag = ParseTag(body);
        bool known = false;
        if (tag) {
            const std::string& n = tag->name;
            known = true;
            // No flush is needed, as the style stays the same. A closing noparse with none open
            // matches no branch and stays as text.
            if (n == "noparse" && !tag->closing) {
                noparse = true;
            } else if (n == "br" && !tag->closing) {
                lineBreak();
            } else if (n == "b" || n == "i" || n == "u") {
                flush();
                int& counter = n == "b" ? st.bold : n == "i" ? st.italic : st.underline;
                // Stops at zero, so a surplus closing tag cannot cancel a later opening one.
                counter = tag->closing ? std::max(0, counter - 1) : counter + 1;
            } else if (n == "color") {
                if (tag->closing) {
                    flush();
                    // A closing tag with nothing open is swallowed without effect.
                    if (!st.colors.empty()) {
                        st.color = st.colors.back();
                        st.colors.pop_back();
                    }
                } else if (auto c = ParseColor(tag->value)) {
                    flush();
                    // Saves the colour being replaced, not the new one: with a white base, red
                    // pushes white, and the closing tag brings white back.
                    st.colors.push_back(st.color);
                    st.color = *c;
                } else {
                    known = false;
                }
            } else if (n == "alpha") {
                if (tag->closing) {
                    flush();
                    if (!st.alphas.empty()) {
                        st.alpha = st.alphas.back();
                        st.alphas.pop_back();
                    }
                } else if (auto c = ParseColor(tag->value.size() == 3
                                                   ? tag->value + tag->value.substr(1) +
                                                         tag->value.substr(1) + tag->value.substr(1)
                                                   : tag->value)) {
                    // "#AA" is read as the grey "#AAAAAA"'s channel value.
                    flush();
                    // An empty alpha is saved too, so the outermost closing tag returns to the
                    // colour's own alpha.
                    st.alphas.push_back(st.alpha);
                    // "#80" was widened to "#80808080", so the red channel holds 0x80.
                    st.alpha = c->r;
                } else {
                    known = false;
                }
            } else if (n == "size") {
                if (tag->closing) {
                    flush();
                    if (!st.sizes.empty()) st.sizes.pop_back();
                } else {
                    std::string v = Unquote(tag->value);
                    bool percent = !v.empty() && v.back() == '%';
                    if (percent) v.pop_back();
                    // "+N" and "-N" are relative to the size around the tag.
                    const bool relative = !percent && !v.empty() && (v.front() == '+' || v.front() == '-');
                    // Percent and signed sizes both build on the enclosing size. With baseSize 20,
                    // "50%" gives 10 and another "50%" inside it gives 5; "+4" directly in the
                    // text gives 24 and "-4" gives 16.
                    const float base = st.sizes.empty() ? baseSize : st.sizes.back();
                    // The '+' is cut because ParseFloat refuses it. The '-' stays, so adding the
                    // result to the base subtracts.
                    const auto f = ParseFloat(relative && v.front() == '+' ? v.substr(1) : v);
                    const float size = !f ? 0 : percent ? base * *f / 100.0f : relative ? base + *f : *f;
                    // A value that could not be read arrives as 0 and, like any size not above
                    // zero, leaves the tag as text.
                    if (size > 0) {
                        flush();
                        st.sizes.push_back(size);
                    } else {
                        known = false;
                    }
                }
            } else if (n == "link") {
                flush();
                if (tag->closing) {
                    if (!st.links.empty()) st.links.pop_back();
                } else {
                    // Copied, because the tag record is overwritten by the next ParseTag.
                    st.links.push_back(tag->value);
                }
            } else if (n == "sprite" && !tag->closing) {
                int spriteIndex = -1;
                // Points into the tag record, so it must be used before the next tag is parsed.
                const std::string* spriteName = nullptr;
                bool tint = false;
                std::optional<Color> color;
                if (!tag->value.empty()) {
                    if (auto f = ParseFloat(tag->value)) {
                        spriteIndex = static_cast<int>(*f);
                    }  // otherwise it names the sprite set, which is the text's own
                }
                // Attributes are applied in order and the last one wins; a readable index also
                // replaces the one from "<sprite=N>".
                for (std::size_t a = 0; a < tag->attrCount; ++a) {
                    const auto& [k, v] = tag->attrs[a];
                    if (k == "name") spriteName = &v;
                    if (k == "index") {
                        if (auto f = ParseFloat(v)) spriteIndex = static_cast<int>(*f);
                    }
                    if (k == "tint") tint = v == "1" || Lower(v) == "true";
                    if (k == "color") color = ParseColor(v);
                }
                // A sprite needs a non-empty name or an index of at least 0, otherwise the tag is
                // shown as text.
                if ((!spriteName || spriteName->empty()) && spriteIndex < 0) {
                    known = false;
                } else {
                    flush();
                    TextRun& r = begin();
                    r.isSprite = true;
                    r.spriteIndex = spriteIndex;
                    if (spriteName) r.spriteName.assign(*spriteName);
                    // An explicit colour beats tint, and tint takes the colour begin() just
                    // stored, alpha included. An unreadable colour counts as none.
                    r.spriteColor = color ? *color : (tint ? r.color : Color::White());
                    r.spriteInheritsColor = !color && tint && r.inheritsColor;
                }
            } else {
                known = false;
            }
        }
        if (!known) {
            // Puts back everything from '<' to '>', also when ParseTag found no tag, as in "a < b
            // > c".
            pending.append(text.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    flush();
    // Cuts off slots left by an earlier, longer result.
    runs.resize(used);
}

std::string RichText::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    Escape(out, text);
    return out;
}

// The output is cleared before the input is read, so `text` must not view into `out`.
void RichText::Escape(std::string& out, std::string_view text) {
    out.clear();
    for (char c : text) {
        if (c == '<') {
            // Only '<' can open a tag, so only it is wrapped: "<b>" becomes
            // "<noparse><</noparse>b>", which parses back to "<b>".
            out += "<noparse><</noparse>";
        } else {
            out += c;
        }
    }
}

// Joins the text of the parsed runs, so whatever the parser treats as text remains: unknown tags
// and the contents of noparse.
std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (auto& r : Parse(text)) {
        if (r.lineBreak) {
            out += '\n';
        } else if (!r.isSprite) {
            out += r.text;
        }
    }
    return out;
}

}  // namespace Engine
