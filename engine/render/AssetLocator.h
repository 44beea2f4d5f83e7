#pragma once
// Engine::AssetLocator finds files of the assets folder for the render layer
// (pictures and fonts) in Paths::AssetsDir(). SetResolver points lookups
// elsewhere (a test folder, a store of downloaded packs).

#include <functional>
#include <string>

namespace Engine {

class AssetLocator {
public:
    using Resolver = std::function<std::string(const std::string& relativePath)>;

    static std::string AssetsDir();
    // The full path of an asset, or empty when there is no such file.
    static std::string Resolve(const std::string& relativePath);
    // Null restores the default lookup.
    static void SetResolver(Resolver resolver);
};

}  // namespace Engine
