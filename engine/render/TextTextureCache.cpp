#include "engine/render/TextTextureCache.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {
namespace {

struct Entry {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUse = 0;
    std::size_t bytes = 0;
};

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct State {
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;
    std::uint64_t clock = 0;
    std::uint64_t renders = 0;
    std::size_t bytes = 0;
    // A screen's texts at this size take well under 2 MiB (a full 540 x 960
    // screen of text is 2 MiB of pixels).
    std::size_t capacity = 8u << 20;
};

State& S() {
    static State s;
    return s;
}

// The bookkeeping of one entry besides its pixels (node, key, texture).
constexpr std::size_t kEntryOverhead = 160;

void Erase(State& s, std::unordered_map<std::string, Entry, Hash, std::equal_to<>>::iterator it) {
    s.bytes -= it->second.bytes;
    s.entries.erase(it);
}

// Whether a text still draws the entry's texture (each text holds its own
// handle while its layout lasts): the cache's handle is then not the only one.
bool Drawn(const Entry& e) {
    return e.texture && e.texture.use_count() > 1;
}

// Two bounds, both in bytes: everything the cache keeps stays within its
// capacity, and of that, textures no text draws any more (a counter's old
// values, the texts of a screen that closed) within a quarter of it, kept
// only so a text that comes back soon is not rendered again. Past either,
// the entries used longest ago go, those no text draws first, down to three
// quarters of the bound, so a text that changes every frame does not sort
// every frame. A drawn texture the cache forgets stays with its text.
// `keep` (the entry being handed out, counted as drawn by nobody yet) stays.
void Trim(State& s, const std::string* keep = nullptr) {
    const std::size_t spareBound = s.capacity / 4;
    std::size_t spare = 0;
    for (auto& [k, e] : s.entries)
        if (!Drawn(e)) spare += e.bytes;
    if (s.bytes <= s.capacity && spare <= spareBound) return;
    // Oldest first; a key pointer is cleared once its entry is gone.
    std::vector<std::pair<std::uint64_t, const std::string*>> ages;
    ages.reserve(s.entries.size());
    for (auto& [k, e] : s.entries) ages.emplace_back(e.lastUse, &k);
    std::sort(ages.begin(), ages.end());
    const std::size_t target = s.capacity / 4 * 3, spareTarget = spareBound / 4 * 3;
    for (auto& [use, key] : ages) {
        if (s.bytes <= target && spare <= spareTarget) break;
        if (key == keep) continue;
        auto it = s.entries.find(*key);
        if (Drawn(it->second)) continue;
        spare -= it->second.bytes;
        key = nullptr;
        Erase(s, it);
    }
    for (auto& [use, key] : ages) {
        if (s.bytes <= target) break;
        if (key && key != keep) Erase(s, s.entries.find(*key));
    }
}

std::shared_ptr<Texture> Render(State& s, const Font& font, const std::string& utf8) {
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font.Native(), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    ++s.renders;
    auto tex = Texture::FromSurface(surf);
    if (tex) tex->SetKeepsPixels(false);
    return tex;
}

}  // namespace

std::shared_ptr<Texture> TextTextureCache::Get(const Font& font, std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    auto& s = S();
    // The key: the font's id, a separator, the text. One buffer serves every
    // lookup, so a hit allocates nothing.
    thread_local std::string key;
    std::uint64_t id = font.Id();
    key.assign(reinterpret_cast<const char*>(&id), sizeof id);
    key.push_back('\x1f');
    key.append(utf8);
    std::string_view text(key.data() + sizeof id + 1, utf8.size());
    auto it = s.entries.find(std::string_view(key));
    if (it != s.entries.end()) {
        it->second.lastUse = ++s.clock;
        auto& tex = it->second.texture;
        // Its SDL texture died with a renderer and it kept no pixels to make
        // it again from: render the text again.
        if (tex && !tex->HasPixels() && Renderer::Native() && !tex->Native()) {
            tex = Render(s, font, std::string(text));
        }
        return tex;
    }
    auto tex = Render(s, font, std::string(text));
    std::size_t bytes = (tex ? tex->PixelBytes() : 0) + key.size() + kEntryOverhead;
    // Trimmed with only the cache's handle to the new texture, so it counts
    // as spare until a text holds it: the bounds hold after the caller
    // drops it too.
    auto added = s.entries.emplace(key, Entry{std::move(tex), ++s.clock, bytes}).first;
    s.bytes += bytes;
    Trim(s, &added->first);
    return added->second.texture;
}

std::uint64_t TextTextureCache::RenderCount() {
    return S().renders;
}
std::size_t TextTextureCache::Size() {
    return S().entries.size();
}
std::size_t TextTextureCache::Bytes() {
    return S().bytes;
}
std::size_t TextTextureCache::SpareBytes() {
    std::size_t spare = 0;
    for (auto& [k, e] : S().entries)
        if (!Drawn(e)) spare += e.bytes;
    return spare;
}
std::size_t TextTextureCache::CapacityBytes() {
    return S().capacity;
}
void TextTextureCache::SetCapacityBytes(std::size_t bytes) {
    S().capacity = bytes;
    Trim(S());
}
void TextTextureCache::Clear() {
    S().entries.clear();
    S().bytes = 0;
}

}  // namespace Engine
