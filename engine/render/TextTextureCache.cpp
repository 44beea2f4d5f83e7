#include "engine/render/TextTextureCache.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Engine {
namespace {

struct Entry {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUse = 0;
};

struct State {
    std::unordered_map<std::string, Entry> entries;
    std::uint64_t clock = 0;
    std::uint64_t renders = 0;
    std::size_t capacity = 8192;
};

State& S() {
    static State s;
    return s;
}

void Trim(State& s) {
    if (s.entries.size() <= s.capacity) return;
    std::vector<std::pair<std::uint64_t, const std::string*>> ages;
    ages.reserve(s.entries.size());
    for (auto& [k, e] : s.entries) ages.emplace_back(e.lastUse, &k);
    std::sort(ages.begin(), ages.end());
    std::size_t drop = s.entries.size() - s.capacity * 3 / 4;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < drop; ++i) keys.push_back(*ages[i].second);
    for (auto& k : keys) s.entries.erase(k);
}

}  // namespace

std::shared_ptr<Texture> TextTextureCache::Get(const Font& font, const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    auto& s = S();
    std::string key;
    key.reserve(font.Key().size() + 1 + utf8.size());
    key.append(font.Key()).push_back('\x1f');
    key.append(utf8);
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        it->second.lastUse = ++s.clock;
        return it->second.texture;
    }
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font.Native(), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    ++s.renders;
    auto tex = Texture::FromSurface(surf);
    s.entries[key] = Entry{tex, ++s.clock};
    Trim(s);
    return tex;
}

std::uint64_t TextTextureCache::RenderCount() {
    return S().renders;
}
std::size_t TextTextureCache::Size() {
    return S().entries.size();
}
void TextTextureCache::SetCapacity(std::size_t entries) {
    S().capacity = std::max<std::size_t>(entries, 16);
}
void TextTextureCache::Clear() {
    S().entries.clear();
}

}  // namespace Engine
