#pragma once
// The loading configuration of the mini-games: per game, where its timers
// stand, its cabinet picture and its own assets; shared by all, the match
// tunables, the container template and the HUD and presentation assets.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/Games/Scene/GameAsset.h"
#include "src/Games/Scene/GameManagerSO.h"
#include "src/Shared/Networking/Records/GameTypes.h"

namespace Quorvel::Games::Common {

struct GameLoadingSharedComponents {
    std::shared_ptr<const GameManagerSO> SharedGameConfig = std::make_shared<const GameManagerSO>();
    std::string GameComponentContainerTemplate;
    std::vector<GameAsset> SharedGameAssets;

    // The first shared asset of that name; null when there is none.
    const GameAsset* GetGameAsset(const std::string& componentName) const;
};

class GameLoadingConfig {
public:
    // The shared names, in the order they load before a game's own assets.
    static constexpr const char* SHARED_NAMES[] = {"GameHud",           "OffScreenPoints", "CabinetArt",
                                                   "RoundBackground",   "GuiTimer",        "CentralSubText",
                                                   "SharedCentralText", "WaitingDots",     "PopupPanel"};

    GameTypes gameType = GameTypes::Unknown;
    Engine::Vector3 playerTimerPosition;
    Engine::Vector3 waitTimerPosition;
    std::shared_ptr<const GameLoadingSharedComponents> sharedComponents;
    std::string CabinetArtSprite;
    std::vector<GameAsset> gameAssets;

    GameTypes GameType() const { return gameType; }
    Engine::Vector3 PlayerTimerPosition() const { return playerTimerPosition; }
    Engine::Vector3 WaitTimerPosition() const { return waitTimerPosition; }
    std::shared_ptr<const GameManagerSO> SharedGameConfig() const;
    std::string GameComponentContainerTemplate() const;

    // The game's own asset of that name, else the first shared one; null when neither.
    const GameAsset* GetSharedAssetOrOverride(const std::string& assetName) const;
    // The shared names resolved in order; a name found nowhere fails the load.
    void AppendSharedComponents(std::vector<const GameAsset*>& assetsToLoad) const;
    std::vector<const GameAsset*> GetGameAssetsToLoad() const;
    // Indexes gameAssets by name (a later duplicate wins); run once the record is read.
    void OnLoaded();

private:
    std::map<std::string, std::size_t> gameAssetsByName;  // index into gameAssets
};

}  // namespace Quorvel::Games::Common
