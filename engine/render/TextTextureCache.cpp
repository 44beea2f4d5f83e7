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

using Entries = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

// New texts take their entry (node, key buffer, empty texture object) from
// a pool made with the cache and fed by the entries it drops, so a text that
// changes every frame (a count, a size an animation moves through) makes no
// new objects while the cache grows or once it is full. Bounded by count
// (their keys' buffers by length): they hold no pixels, some 50 KB in all.
constexpr std::size_t kSpareEntries = 256;
constexpr std::size_t kSpareKeyBytes = 40;

struct State {
    Entries entries;
    std::vector<Entries::node_type> spares;
    // Trim's sort buffer, kept between trims.
    std::vector<std::pair<std::uint64_t, const std::string*>> ages;
    std::uint64_t clock = 0;
    std::uint64_t renders = 0;
    std::size_t bytes = 0;
    // A screen's texts at this size take well under 2 MiB (a full 540 x 960
    // screen of text is 2 MiB of pixels).
    std::size_t capacity = 8u << 20;
};

void MakeSpares(State& s) {
    s.spares.reserve(kSpareEntries);
    s.entries.reserve(4 * kSpareEntries);
    Entries made;
    while (s.spares.size() < kSpareEntries) {
        auto node = made.extract(made.emplace(std::string(), Entry{Texture::Empty(), 0, 0}).first);
        node.key().reserve(kSpareKeyBytes);
        s.spares.push_back(std::move(node));
    }
}

State& S() {
    static State s = [] {
        State made;
        MakeSpares(made);
        return made;
    }();
    return s;
}

// The bookkeeping of one entry besides its pixels (node, key, texture).
constexpr std::size_t kEntryOverhead = 160;

void Erase(State& s, Entries::iterator it) {
    s.bytes -= it->second.bytes;
    auto node = s.entries.extract(it);
    if (s.spares.size() >= kSpareEntries) return;
    auto& texture = node.mapped().texture;
    // A texture a text still draws stays with it; the node serves anyway.
    if (texture && texture.use_count() == 1) {
        texture->Release();
    } else {
        texture.reset();
    }
    s.spares.push_back(std::move(node));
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
    auto& ages = s.ages;
    ages.clear();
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

// Renders `utf8` (NUL-terminated) into `into` when it is a texture no one
// else holds, else into a new texture.
void Render(State& s, const Font& font, const char* utf8, std::shared_ptr<Texture>& into) {
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font.Native(), utf8, SDL_Color{255, 255, 255, 255});
    ++s.renders;
    if (into && into.use_count() == 1) {
        if (into->Replace(surf)) {
            into->SetKeepsPixels(false);
            into->SetSmoothScaling(true);
        } else {
            into.reset();
        }
        return;
    }
    into = Texture::FromSurface(surf);
    if (into) {
        into->SetKeepsPixels(false);
        into->SetSmoothScaling(true);
    }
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
    // The text within the key, which ends it: NUL-terminated as SDL2_ttf wants.
    const char* text = key.c_str() + sizeof id + 1;
    auto it = s.entries.find(std::string_view(key));
    if (it != s.entries.end()) {
        it->second.lastUse = ++s.clock;
        auto& tex = it->second.texture;
        // Its SDL texture died with a renderer and it kept no pixels to make
        // it again from: render the text again.
        if (tex && !tex->HasPixels() && Renderer::Native() && !tex->Native()) {
            Render(s, font, text, tex);
        }
        return tex;
    }
    Entries::iterator added;
    if (!s.spares.empty()) {
        auto node = std::move(s.spares.back());
        s.spares.pop_back();
        node.key().assign(key);
        Entry& e = node.mapped();
        Render(s, font, node.key().c_str() + sizeof id + 1, e.texture);
        e.lastUse = ++s.clock;
        e.bytes = (e.texture ? e.texture->PixelBytes() : 0) + key.size() + kEntryOverhead;
        added = s.entries.insert(std::move(node)).position;
    } else {
        std::shared_ptr<Texture> tex;
        Render(s, font, text, tex);
        const std::size_t bytes = (tex ? tex->PixelBytes() : 0) + key.size() + kEntryOverhead;
        added = s.entries.emplace(key, Entry{std::move(tex), ++s.clock, 0}).first;
        added->second.bytes = bytes;
    }
    // Trimmed with only the cache's handle to the new texture, so it counts
    // as spare until a text holds it: the bounds hold after the caller
    // drops it too.
    s.bytes += added->second.bytes;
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
    S().spares.clear();
    MakeSpares(S());
    S().bytes = 0;
}

}  // namespace Engine
