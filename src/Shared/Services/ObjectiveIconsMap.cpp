/*
 * Builds the icon catalogue from JSON and keeps one instance for the whole program. Init reads the
 * resource text, FromJson turns it into sprites and icon sets, and SetInstance stores the result
 * and has Load build the key index. A look-up then goes from key to index to set, and the
 * objective's id picks the icon. Look-ups by key find nothing until Load has run, which FromJson
 * leaves to its caller.
 */
#include "src/Shared/Services/ObjectiveIconsMap.h"

#include <boost/json.hpp>

#include "engine/io/Resources.h"
#include "src/Shared/Services/IconSprites.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

namespace {

// The single holder of the catalogue, created on first use. It returns a reference so that
// SetInstance can replace what it holds.
std::unique_ptr<ObjectiveIconsMap>& Held() {
    static std::unique_ptr<ObjectiveIconsMap> instance;
    return instance;
}

// An absent field, a value that is not a string and a sprite that cannot be had all end as null,
// so one bad entry does not stop the rest from loading.
std::shared_ptr<Engine::Sprite> LoadSprite(IconSprites& sprites, const boost::json::object& o,
                                           const char* field) {
    const auto* v = o.if_contains(field);
    if (!v || !v->is_string()) return nullptr;
    return sprites.Get(std::string(v->as_string())).value_or(nullptr);
}

}  // namespace

// Example: seed -7 with 3 icons gives magnitude 7 and 7 % 3 = 1, the second icon. The pick depends
// on the count and order of the icons, so editing a set can change what existing objectives show.
// The empty check also prevents a division by zero.
std::shared_ptr<Engine::Sprite> ObjectiveIcons::SelectRandomIcon(std::int64_t seed) const {
    if (Icons.empty()) return nullptr;
    const auto count = static_cast<std::uint64_t>(Icons.size());
    // |seed| without overflow for the most negative id.
    const std::uint64_t magnitude =
        seed < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(seed) : static_cast<std::uint64_t>(seed);
    return Icons[magnitude % count];
}

void ObjectiveIconsMap::Init() {
    if (Held()) return;
    auto text = Engine::Resources::LoadText(ASSET_KEY);
    if (!text) {
        Utils::Logger::GetLogger<ObjectiveIconsMap>().Warn("The objective icons {0} are missing", ASSET_KEY);
        // Nothing is installed, so Instance stays null and a later Init tries again.
        return;
    }
    SetInstance(FromJson(*text));
}

ObjectiveIconsMap* ObjectiveIconsMap::Instance() {
    return Held().get();
}

void ObjectiveIconsMap::SetInstance(std::unique_ptr<ObjectiveIconsMap> map) {
    // The previous catalogue is destroyed here, so pointers obtained earlier from Instance must
    // not be used afterwards.
    Held() = std::move(map);
    if (Held()) Held()->Load();
}

std::unique_ptr<ObjectiveIconsMap> ObjectiveIconsMap::FromJson(const std::string& text) {
    auto map = std::make_unique<ObjectiveIconsMap>();
    boost::system::error_code ec;
    auto parsed = boost::json::parse(text, ec);
    if (ec || !parsed.is_object()) {
        Utils::Logger::GetLogger<ObjectiveIconsMap>().Error("The objective icons do not read as JSON");
        // Unreadable text gives an empty catalogue, not null. Init therefore installs it, and
        // later Init calls return early instead of reading the resource again.
        return map;
    }
    const auto& o = parsed.as_object();
    IconSprites sprites;
    map->DefaultCurrencySprite = LoadSprite(sprites, o, "defaultCurrencySprite");
    map->DefaultBoxSprite = LoadSprite(sprites, o, "defaultBoxSprite");
    map->TokenSprite = LoadSprite(sprites, o, "tokenSprite");
    map->SecondaryCurrencySprite = LoadSprite(sprites, o, "secondaryCurrencySprite");
    if (const auto* sets = o.if_contains("objectiveIcons"); sets && sets->is_array()) {
        for (const auto& s : sets->as_array()) {
            if (!s.is_object()) continue;
            ObjectiveIcons icons;
            // A set without a text key is kept under the empty key, which GetObjectiveIconByKey
            // never looks up.
            if (const auto* k = s.as_object().if_contains("key"); k && k->is_string())
                icons.Key = k->as_string();
            if (const auto* list = s.as_object().if_contains("icons"); list && list->is_array()) {
                for (const auto& path : list->as_array()) {
                    if (!path.is_string()) continue;
                    // A path that is read but is no image keeps its place (null).
                    if (auto sprite = sprites.Get(std::string(path.as_string())))
                        icons.Icons.push_back(std::move(*sprite));
                }
            }
            map->objectiveIcons.push_back(std::move(icons));
        }
    }
    return map;
}

void ObjectiveIconsMap::Load() {
    // Cleared first so that Load can be run again after objectiveIcons is edited without leaving
    // old keys behind.
    iconsMap.clear();
    for (std::size_t i = 0; i < objectiveIcons.size(); ++i) iconsMap[objectiveIcons[i].Key] = i;
}

std::shared_ptr<Engine::Sprite> ObjectiveIconsMap::GetObjectiveIconByKey(const std::string& key,
                                                                         std::int64_t objectiveId) const {
    if (key.empty()) return nullptr;
    auto it = iconsMap.find(key);
    // objectiveIcons is public and may have shrunk since Load; the index check keeps an outdated
    // entry from reading past the end.
    if (it == iconsMap.end() || it->second >= objectiveIcons.size()) return nullptr;
    return objectiveIcons[it->second].SelectRandomIcon(objectiveId);
}

}  // namespace Quorvel::Common::Services
