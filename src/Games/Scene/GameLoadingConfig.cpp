/*
 * Works out which assets a mini-game loads, and in what order. The shared names come first, each
 * taken from the game's own list if it is there and otherwise from the shared list; the remaining
 * own assets follow. Own assets are found through a name index, so OnLoaded must run again
 * whenever gameAssets is filled or changed.
 */
#include "src/Games/Scene/GameLoadingConfig.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvel::Games::Common {

const GameAsset* GameLoadingSharedComponents::GetGameAsset(const std::string& componentName) const {
    for (const auto& a : SharedGameAssets)
        if (a.name == componentName) return &a;
    return nullptr;
}

std::shared_ptr<const GameManagerSO> GameLoadingConfig::SharedGameConfig() const {
    return sharedComponents ? sharedComponents->SharedGameConfig : std::make_shared<const GameManagerSO>();
}

std::string GameLoadingConfig::GameComponentContainerTemplate() const {
    return sharedComponents ? sharedComponents->GameComponentContainerTemplate : std::string();
}

const GameAsset* GameLoadingConfig::GetSharedAssetOrOverride(const std::string& assetName) const {
    // The size check keeps an old index entry from reaching past the end if gameAssets has shrunk
    // since OnLoaded.
    if (auto it = gameAssetsByName.find(assetName);
        it != gameAssetsByName.end() && it->second < gameAssets.size())
        return &gameAssets[it->second];
    return sharedComponents ? sharedComponents->GetGameAsset(assetName) : nullptr;
}

void GameLoadingConfig::AppendSharedComponents(std::vector<const GameAsset*>& assetsToLoad) const {
    for (const char* name : SHARED_NAMES) {
        const GameAsset* asset = GetSharedAssetOrOverride(name);
        // A missing shared piece is a broken configuration: the match cannot be shown without it.
        if (!asset) throw std::runtime_error(std::string("Shared game asset ") + name + " is missing.");
        assetsToLoad.push_back(asset);
    }
}

// The pointers lead into gameAssets and the shared list, so they hold only while the configuration
// lives and those vectors stay unchanged.
std::vector<const GameAsset*> GameLoadingConfig::GetGameAssetsToLoad() const {
    std::vector<const GameAsset*> assets;
    AppendSharedComponents(assets);
    // With an own "GuiTimer", the shared part already holds this very element and the loop skips
    // it. An own asset with a name of its own is not in the list yet and is added.
    for (const auto& own : gameAssets) {
        // An own asset that overrides a shared name was loaded in the shared part already.
        if (GetSharedAssetOrOverride(own.name) == &own &&
            std::find(assets.begin(), assets.end(), &own) != assets.end())
            continue;
        assets.push_back(&own);
    }
    return assets;
}

void GameLoadingConfig::OnLoaded() {
    gameAssetsByName.clear();
    for (std::size_t i = 0; i < gameAssets.size(); ++i) gameAssetsByName[gameAssets[i].name] = i;
}

}  // namespace Quorvel::Games::Common
