#pragma once
// GameResources: the designer asset that lists every mini-game's loading
// configuration, read from the resource store under "GameResources" (a JSON
// file; see assets/GameResources.json for its shape) and kept for the
// process. Instance reads it again only when nothing is cached.

#include <memory>
#include <string>
#include <vector>

#include "src/Games/Scene/GameLoadingConfig.h"

namespace Quorvel::Games::Common {

class GameResources {
public:
    std::vector<std::shared_ptr<GameLoadingConfig>> GameLoadingConfigs;

    // The cached asset, read on first use; null when the store has none or
    // it cannot be read (the reason is logged).
    static std::shared_ptr<GameResources> Instance();
    // Forgets the cached asset (tests, and a designer's reload).
    static void Reset();
    // Replaces the cached asset (tests).
    static void SetInstance(std::shared_ptr<GameResources> resources);
    // Reads the asset's JSON text; throws std::invalid_argument when it is malformed.
    static std::shared_ptr<GameResources> FromJson(const std::string& text);

    // The configuration of a game; throws std::out_of_range "{type} config cannot be found".
    std::shared_ptr<GameLoadingConfig> GetGameLoadingConfig(GameTypes gameType) const;

private:
    static std::shared_ptr<GameResources>& Cached();
};

}  // namespace Quorvel::Games::Common
