/*
 * Turns an asset key into a full path string, through the installed resolver alone when there is
 * one, otherwise by looking for a regular file under the assets folder.
 */
#include "engine/render/AssetLocator.h"

#include <filesystem>

#include "engine/io/Paths.h"

namespace Engine {
namespace {
AssetLocator::Resolver& CustomResolver() {
    static AssetLocator::Resolver r;
    return r;
}
}  // namespace

std::string AssetLocator::AssetsDir() {
    return Paths::AssetsDir().string();
}

std::string AssetLocator::Resolve(const std::string& relativePath) {
    namespace fs = std::filesystem;
    if (CustomResolver()) return CustomResolver()(relativePath);
    // Asset keys never leave the assets folder.
    if (!Paths::IsSafeRelative(relativePath)) return {};
    fs::path full = Paths::AssetsDir() / relativePath;
    // With the error_code overload a failed check reads as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(full, ec) ? full.string() : std::string();
}

void AssetLocator::SetResolver(Resolver resolver) {
    CustomResolver() = std::move(resolver);
}

}  // namespace Engine
