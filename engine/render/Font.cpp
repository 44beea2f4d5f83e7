#include "engine/render/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/AssetLocator.h"

namespace Engine {

namespace {

// The measuring fonts kept per face: one per pixel size below this (a few
// dozen bytes each, some 25 KiB a face at most); a larger size is made
// each time it is asked for.
constexpr int kMeasureSizesKept = 256;

// A font file's bytes, mapped read-only: a face reads only the tables and
// glyphs it uses, and nothing is copied (or zeroed) before the first text.
struct FontBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    FontBytes(const void* mapped, std::size_t length)
        : data(static_cast<const unsigned char*>(mapped)), size(length) {}
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() { ::munmap(const_cast<unsigned char*>(data), size); }
};

}  // namespace

// One open TTF face; a measuring face changes its size on demand. It reads
// its glyphs from its file's bytes in memory, shared by every face of that
// file, so faces of many sizes hold no descriptor each.
struct Font::Face {
    std::shared_ptr<const FontBytes> file;  // outlives `font`
    TTF_Font* font = nullptr;
    int size = 0;
    ~Face() {
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    }
};

namespace {

struct CacheEntry {
    std::shared_ptr<Font> font;
    std::size_t bytes = 0;  // the face's own, without its file's
    std::uint64_t lastUse = 0;
    std::string path;
};

// A file the cached faces read from: its bytes count once, however many
// faces of it are open.
struct CachedFile {
    std::size_t bytes = 0;
    int faces = 0;
};

struct State {
    std::map<std::string, CacheEntry, std::less<>> fonts;
    std::map<std::string, CachedFile, std::less<>> files;
    // A measuring face and its fonts by pixel size (below kMeasureSizesKept),
    // made once each: an auto-sizing text measures its trial sizes without
    // the heap once they have been tried.
    struct MeasureFace {
        std::shared_ptr<Font::Face> face;
        std::vector<std::shared_ptr<Font>> sizes;
    };
    std::map<std::string, MeasureFace, std::less<>> measureFaces;
    std::size_t bytes = 0;
    std::size_t capacity = 24u << 20;
    std::uint64_t clock = 0;
    std::uint64_t opened = 0;
    std::uint64_t nextId = 1;
};

State& S() {
    static State s;
    return s;
}

std::string FindFile(const std::string& family, const std::string& suffix) {
    std::string file = family + suffix + ".ttf";
    if (auto p = AssetLocator::Resolve("Fonts/" + file); !p.empty()) return p;
    std::filesystem::path sys = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(sys, ec)) return sys.string();
    return {};
}

// The file of a family and style, and the styles SDL2_ttf must synthesise.
std::string ResolveFile(const std::string& family, FontStyle style, int& synth) {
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
    synth = TTF_STYLE_NORMAL;
    if (path.empty()) {
        path = FindFile(family, "");
        if (style == FontStyle::Bold || style == FontStyle::BoldItalic) synth |= TTF_STYLE_BOLD;
        if (style == FontStyle::Italic || style == FontStyle::BoldItalic) synth |= TTF_STYLE_ITALIC;
    }
    if (path.empty()) Log::WarningF("Font: no font file for the family {}", family);
    return path;
}

// The bytes of a font file, mapped once while any face of it is open.
std::shared_ptr<const FontBytes> FileBytes(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const FontBytes>, std::less<>> files;
    if (auto it = files.find(path); it != files.end()) {
        if (auto bytes = it->second.lock()) return bytes;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping stays without it
    if (mapped == MAP_FAILED) return nullptr;
    auto bytes = std::make_shared<const FontBytes>(mapped, static_cast<std::size_t>(st.st_size));
    files[path] = bytes;
    return bytes;
}

std::shared_ptr<Font::Face> OpenFace(const std::string& path, int pixelSize, int synth) {
    if (!TTF_WasInit()) TTF_Init();
    auto file = FileBytes(path);
    SDL_RWops* rw = file ? SDL_RWFromConstMem(file->data, static_cast<int>(file->size)) : nullptr;
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) {
        Log::WarningF("Font: cannot open {}: {}", path, file ? TTF_GetError() : "the file cannot be read");
        return nullptr;
    }
    ++S().opened;
    TTF_SetFontStyle(f, synth);
    auto face = std::make_shared<Font::Face>();
    face->file = std::move(file);
    face->font = f;
    face->size = pixelSize;
    return face;
}

// Writes the key into `out`, whose capacity stays: a lookup of a font in the
// cache allocates nothing.
const std::string& KeyInto(std::string& out, const std::string& family, int pixelSize, FontStyle style) {
    char digits[16];
    out.assign(family);
    out.push_back('|');
    auto end = std::to_chars(digits, digits + sizeof digits, pixelSize).ptr;
    out.append(digits, end);
    out.push_back('|');
    end = std::to_chars(digits, digits + sizeof digits, static_cast<int>(style)).ptr;
    out.append(digits, end);
    return out;
}

std::string KeyOf(const std::string& family, int pixelSize, FontStyle style) {
    std::string key;
    KeyInto(key, family, pixelSize, style);
    return key;
}

// What one open face keeps besides its file's bytes, as measured with
// SDL2_ttf 2.20 on the bundled faces: about 176 KB of FreeType and SDL2_ttf
// state, and a glyph cache that grows with the square of the size (about
// 24 bytes per square pixel for the few dozen glyphs a game's texts use).
std::size_t FaceBytes(int pixelSize) {
    const auto px = static_cast<std::size_t>(pixelSize);
    return (std::size_t{176} << 10) + 24 * px * px;
}

void Forget(State& s, std::map<std::string, CacheEntry, std::less<>>::iterator it) {
    s.bytes -= it->second.bytes;
    if (auto file = s.files.find(it->second.path); file != s.files.end() && --file->second.faces == 0) {
        s.bytes -= file->second.bytes;
        s.files.erase(file);
    }
    s.fonts.erase(it);
}

// Closes the faces used longest ago that only the cache holds, until the
// cache is within its bound.
void Trim(State& s) {
    if (s.bytes <= s.capacity) return;
    std::vector<std::pair<std::uint64_t, std::string>> idle;
    for (auto& [k, e] : s.fonts) {
        if (e.font.use_count() == 1) idle.emplace_back(e.lastUse, k);
    }
    std::sort(idle.begin(), idle.end());
    for (auto& [use, key] : idle) {
        if (s.bytes <= s.capacity) break;
        Forget(s, s.fonts.find(key));
    }
}

}  // namespace

Font::Font(std::shared_ptr<Face> face, int size, std::string key)
    : face_(std::move(face)), size_(size), key_(std::move(key)), id_(S().nextId++) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::Get(const std::string& family, int pixelSize, FontStyle style) {
    if (pixelSize < 1) pixelSize = 1;
    auto& s = S();
    thread_local std::string lookup;
    const std::string& key = KeyInto(lookup, family, pixelSize, style);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) {
        it->second.lastUse = ++s.clock;
        return it->second.font;
    }
    int synth = 0;
    std::string path = ResolveFile(family, style, synth);
    if (path.empty()) return nullptr;
    auto face = OpenFace(path, pixelSize, synth);
    if (!face) return nullptr;
    auto font = std::shared_ptr<Font>(new Font(std::move(face), pixelSize, std::string(key)));
    auto& file = s.files[path];
    if (file.faces++ == 0) {
        std::error_code ec;
        auto size = std::filesystem::file_size(path, ec);
        file.bytes = ec ? std::size_t{1} << 20 : static_cast<std::size_t>(size);
        s.bytes += file.bytes;
    }
    CacheEntry e{font, FaceBytes(pixelSize), ++s.clock, path};
    s.bytes += e.bytes;
    s.fonts.emplace(key, std::move(e));
    Trim(s);
    return font;
}

std::shared_ptr<Font> Font::ForMeasure(const std::string& family, int pixelSize, FontStyle style) {
    if (pixelSize < 1) pixelSize = 1;
    auto& s = S();
    thread_local std::string faceKey;
    faceKey.assign(family).append(1, '|').append(1, static_cast<char>('0' + static_cast<int>(style)));
    auto it = s.measureFaces.find(faceKey);
    if (it == s.measureFaces.end()) {
        int synth = 0;
        std::string path = ResolveFile(family, style, synth);
        if (path.empty()) return nullptr;
        auto face = OpenFace(path, pixelSize, synth);
        if (!face) return nullptr;
        it = s.measureFaces.emplace(faceKey, State::MeasureFace{std::move(face), {}}).first;
    }
    auto& measure = it->second;
    if (pixelSize >= kMeasureSizesKept)
        return std::shared_ptr<Font>(new Font(measure.face, pixelSize, KeyOf(family, pixelSize, style)));
    if (measure.sizes.empty()) measure.sizes.resize(kMeasureSizesKept);
    auto& font = measure.sizes[static_cast<std::size_t>(pixelSize)];
    if (!font)
        font = std::shared_ptr<Font>(new Font(measure.face, pixelSize, KeyOf(family, pixelSize, style)));
    return font;
}

void Font::ClearCache() {
    auto& s = S();
    s.fonts.clear();
    s.files.clear();
    s.measureFaces.clear();
    s.bytes = 0;
}

std::size_t Font::CacheBytes() {
    return S().bytes;
}
std::size_t Font::CacheCapacityBytes() {
    return S().capacity;
}
void Font::SetCacheCapacityBytes(std::size_t bytes) {
    S().capacity = bytes;
    Trim(S());
}
std::size_t Font::CachedCount() {
    return S().fonts.size();
}
std::uint64_t Font::OpenedCount() {
    return S().opened;
}

TTF_Font* Font::Native() const {
    // A measuring face is shared by its sizes: set this one's.
    if (face_->size != size_) {
        TTF_SetFontSize(face_->font, size_);
        face_->size = size_;
    }
    return face_->font;
}

int Font::LineHeight() const {
    return TTF_FontLineSkip(Native());
}
int Font::Ascent() const {
    return TTF_FontAscent(Native());
}
int Font::Descent() const {
    return TTF_FontDescent(Native());
}

namespace {

std::uint64_t g_measuredBytes = 0;

// The byte offset just past the first `count` code points of `s` (its end
// when it has fewer).
std::size_t CodepointsEnd(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    while (i < s.size() && count > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return i;
}

// The start of the code point that ends at `end`.
std::size_t PreviousCodepoint(std::string_view s, std::size_t end) {
    if (end == 0) return 0;
    --end;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

std::uint64_t Font::MeasuredBytes() {
    return g_measuredBytes;
}

Vector2 Font::Measure(std::string_view utf8) const {
    if (utf8.empty()) return {0, static_cast<float>(TTF_FontHeight(Native()))};
    g_measuredBytes += utf8.size();
    int w = 0, h = 0;
    // SDL2_ttf wants a terminated string; one buffer serves every call.
    thread_local std::string buffer;
    buffer.assign(utf8);
    TTF_SizeUTF8(Native(), buffer.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::size_t Font::FitBytes(std::string_view utf8, float width) const {
    if (utf8.empty() || width <= 0) return 0;
    // SDL2_ttf measures the whole string it is given: hand it windows that
    // double until one holds more than fits, so a line's worth is read
    // about twice and the rest of a long text never.
    const int limit = static_cast<int>(std::floor(width));
    thread_local std::string buffer;
    std::size_t window = 64;
    std::size_t fit = 0;
    for (;;) {
        const std::size_t end = CodepointsEnd(utf8, window);
        buffer.assign(utf8.substr(0, end));
        g_measuredBytes += end;
        int extent = 0, count = 0;
        if (limit < 1 || TTF_MeasureUTF8(Native(), buffer.c_str(), limit, &extent, &count) != 0) return 0;
        fit = CodepointsEnd(utf8, static_cast<std::size_t>(std::max(count, 0)));
        if (fit < end || end == utf8.size()) break;
        window *= 2;
    }
    // SDL2_ttf's count and Measure() can differ by a pixel at the edge:
    // Measure() decides, as the layout's other widths come from it.
    for (int step = 0; fit > 0 && Measure(utf8.substr(0, fit)).x > width; ++step) {
        if (step == 4) {
            // Far off (shaping joined characters): halve the range instead.
            std::size_t lo = 0, hi = fit;  // lo fits, hi does not
            while (CodepointsEnd(utf8.substr(lo), 1) + lo < hi) {
                std::size_t mid = lo + (hi - lo) / 2;
                while (mid > lo && (static_cast<unsigned char>(utf8[mid]) & 0xC0) == 0x80) --mid;
                if (mid == lo) mid = lo + CodepointsEnd(utf8.substr(lo), 1);
                if (Measure(utf8.substr(0, mid)).x > width) {
                    hi = mid;
                } else {
                    lo = mid;
                }
            }
            return lo;
        }
        fit = PreviousCodepoint(utf8, fit);
    }
    for (int step = 0; step < 4 && fit < utf8.size(); ++step) {
        const std::size_t next = fit + CodepointsEnd(utf8.substr(fit), 1);
        if (Measure(utf8.substr(0, next)).x > width) break;
        fit = next;
    }
    return fit;
}

}  // namespace Engine
