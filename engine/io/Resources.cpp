/*
 * Finds asset files by key, loads them as text or bytes, and runs the registered cache releasers.
 * Loading and existence checks both go through Resolve, so they agree on which file a key means.
 * No content is kept here: each load resolves the key and reads the file again.
 */
#include "engine/io/Resources.h"

#include <array>

#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace Engine {
namespace {

// Data first, then media, so a text key never picks an image of the same name.
constexpr std::array<std::string_view, 14> kExtensions = {".json", ".txt", ".bytes", ".csv",  ".xml",
                                                          ".html", ".png", ".jpg",   ".jpeg", ".ogg",
                                                          ".wav",  ".mp3", ".ttf",   ".otf"};

}  // namespace

std::span<const std::string_view> Resources::KnownExtensions() {
    return kExtensions;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view key) {
    if (!Paths::IsSafeRelative(key)) return std::nullopt;
    auto base = Paths::AssetsDir() / std::filesystem::path(std::string(key));
    std::error_code ec;
    for (auto ext : kExtensions) {
        auto candidate = base;
        // += appends to the last name without a separator and replaces no extension: "a.b" is
        // tried as "a.b.json".
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    // A key that already carries its extension, such as "logo.png", matches here, after names like
    // "logo.png.json" were tried.
    if (std::filesystem::is_regular_file(base, ec)) return base;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view key) {
    auto path = Resolve(key);
    if (!path) return std::nullopt;
    return AtomicFile::Read(*path);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view key) {
    auto text = LoadText(key);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Resources::Exists(std::string_view key) {
    return Resolve(key).has_value();
}

namespace {
std::vector<std::function<std::size_t()>>& Releasers() {
    static std::vector<std::function<std::size_t()>> releasers;
    return releasers;
}
}  // namespace

void Resources::AddUnusedAssetReleaser(std::function<std::size_t()> releaser) {
    // An empty function is dropped, since calling it in UnloadUnusedAssets would throw.
    if (releaser) Releasers().push_back(std::move(releaser));
}

std::size_t Resources::UnloadUnusedAssets() {
    std::size_t released = 0;
    // A releaser must not add another one: growing the vector would invalidate this loop.
    for (auto& releaser : Releasers()) released += releaser();
    return released;
}

}  // namespace Engine
