#pragma once
// Engine::Resources: the read-only resource store, keyed by path under the
// assets folder without the file's extension:
//
//     Resources::LoadText("AppConfig/Current/ConfigData")
//         reads assets/AppConfig/Current/ConfigData.json (or .txt, .bytes ...)
//
// A key is resolved by trying the known extensions in order (KnownExtensions)
// and then the key as the file's own name. A key that is empty, absolute,
// holds a backslash or a "." or ".." segment names nothing: it cannot reach
// outside the assets folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Resources {
public:
    static std::optional<std::string> LoadText(std::string_view key);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view key);
    static bool Exists(std::string_view key);
    // The file a key stands for, when there is one.
    static std::optional<std::filesystem::path> Resolve(std::string_view key);
    static std::span<const std::string_view> KnownExtensions();

    // The caches of loaded assets (audio clips, animator controllers ...)
    // each add a releaser that drops the entries no one else holds and
    // says how many it dropped. UnloadUnusedAssets runs them all (the app
    // does at every scene change) and returns the total.
    static void AddUnusedAssetReleaser(std::function<std::size_t()> releaser);
    static std::size_t UnloadUnusedAssets();
};

}  // namespace Engine
