#pragma once
// UTF-8 helpers for text editing: positions are codepoint indexes.

#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline int Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Byte offset of codepoint `index` (the end for an index past it).
inline std::size_t Offset(std::string_view s, int index) {
    if (index <= 0) return 0;
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == index) return i;
            ++n;
        }
    }
    return s.size();
}

inline std::string Sub(std::string_view s, int from, int count) {
    std::size_t a = Offset(s, from), b = Offset(s, from + count);
    return std::string(s.substr(a, b - a));
}

// The text when it has at most `maxCodepoints` code points; otherwise its
// first `maxCodepoints` - 1 followed by an ellipsis ("\u2026"). It reads no
// further into the text than the bound. Written into `out` (its contents
// replaced, its room kept), or returned.
inline void Clamp(std::string& out, std::string_view s, int maxCodepoints) {
    out.clear();
    if (maxCodepoints <= 0) return;
    int n = 0;
    std::size_t keep = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (n == maxCodepoints - 1) keep = i;
        if (n == maxCodepoints) {
            out.append(s.substr(0, keep));
            out += "\u2026";
            return;
        }
        ++n;
    }
    out.append(s);
}

inline std::string Clamp(std::string_view s, int maxCodepoints) {
    std::string out;
    Clamp(out, s, maxCodepoints);
    return out;
}

}  // namespace Engine::Utf8
