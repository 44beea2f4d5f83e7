#include "engine/render/AssetLocator.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Engine {
namespace {
AssetLocator::Resolver& CustomResolver() {
    static AssetLocator::Resolver r;
    return r;
}
}  // namespace

std::string AssetLocator::AssetsDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("QUORVEL_ASSETS"); env && *env) return env;
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n > 0) {
        exe[n] = 0;
        fs::path beside = fs::path(exe).parent_path() / "assets";
        std::error_code ec;
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return (fs::current_path() / "assets").string();
}

std::string AssetLocator::Resolve(const std::string& relativePath) {
    namespace fs = std::filesystem;
    if (CustomResolver()) return CustomResolver()(relativePath);
    fs::path rel(relativePath);
    // Asset keys never leave the assets folder.
    if (rel.is_absolute()) return {};
    for (auto& part : rel) {
        if (part == "..") return {};
    }
    fs::path full = fs::path(AssetsDir()) / rel;
    std::error_code ec;
    return fs::is_regular_file(full, ec) ? full.string() : std::string();
}

void AssetLocator::SetResolver(Resolver resolver) {
    CustomResolver() = std::move(resolver);
}

}  // namespace Engine
