#pragma once
// Engine::AssetLocator finds files of the assets folder for the render layer
// (pictures and fonts). The folder is $QUORVEL_ASSETS, else "assets" beside
// the executable, else "assets" in the working folder. SetResolver points
// lookups elsewhere (the resource store, once it serves file paths).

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
