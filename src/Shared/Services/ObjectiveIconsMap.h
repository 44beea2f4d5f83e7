#pragma once
// ObjectiveIconsMap: the designer's catalogue of objective icons, read once
// from the resource store ("Data/ObjectiveIcons", JSON), with the default
// currency, box, token and secondary-currency sprites used by the goal cards
// and the prize service.
//
//     {"defaultCurrencySprite": "Sprites/Coin.png", "defaultBoxSprite": "...",
//      "tokenSprite": "...", "secondaryCurrencySprite": "...",
//      "objectiveIcons": [{"key": "wins", "icons": ["Sprites/Trophy.png", ...]}]}
//
// Each sprite names a picture of the resource store. An icon key picks one
// of its set by the objective's id, so an objective always shows the same one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace Quorvel::Common::Services {

struct ObjectiveIcons {
    std::string Key;
    std::vector<std::shared_ptr<Engine::Sprite>> Icons;

    // Icons[seed mod count]; null without icons.
    std::shared_ptr<Engine::Sprite> SelectRandomIcon(std::int64_t seed) const;
};

class ObjectiveIconsMap {
public:
    static constexpr const char* ASSET_KEY = "Data/ObjectiveIcons";

    std::shared_ptr<Engine::Sprite> DefaultCurrencySprite;
    std::shared_ptr<Engine::Sprite> DefaultBoxSprite;
    std::shared_ptr<Engine::Sprite> TokenSprite;
    std::shared_ptr<Engine::Sprite> SecondaryCurrencySprite;
    std::vector<ObjectiveIcons> objectiveIcons;

    // Loads the catalogue when none is loaded yet (once, at engine start).
    static void Init();
    // The loaded catalogue; null before Init (or when the store has none).
    static ObjectiveIconsMap* Instance();
    // Installs a catalogue (tests, tools); null unloads it.
    static void SetInstance(std::unique_ptr<ObjectiveIconsMap> map);
    // Reads the catalogue's JSON; sprites that do not load are left null.
    static std::unique_ptr<ObjectiveIconsMap> FromJson(const std::string& text);

    // Indexes objectiveIcons by key; a later set with the same key wins.
    void Load();
    // Null for an empty or unknown key; else the key's pick for |objectiveId|.
    std::shared_ptr<Engine::Sprite> GetObjectiveIconByKey(const std::string& key,
                                                          std::int64_t objectiveId) const;

private:
    std::map<std::string, std::size_t> iconsMap;  // key -> index into objectiveIcons
};

}  // namespace Quorvel::Common::Services
