/*
 * Turns the GameResources JSON text into configuration objects and keeps the result for the
 * process. Instance returns the cached object or loads the text and passes it to FromJson, which
 * reads the shared part first and then gives every game's configuration a pointer to that one
 * shared object. The small readers carry a path such as "GameLoadingConfigs[2].gameAssets[0]" with
 * them, so that a format error, thrown by Malformed and logged by Instance, says where it lies.
 */
#include "src/Games/Scene/GameResources.h"

#include <boost/describe/enum_to_string.hpp>
#include <boost/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Quorvel::Games::Common {
namespace {

namespace json = boost::json;

// Callers rely on this not returning: Number has no return after it, and Obj would otherwise go on
// to read a value that is no object.
[[noreturn]] void Malformed(const std::string& where) {
    throw std::invalid_argument("GameResources: " + where + " is missing or malformed");
}

const json::object& Obj(const json::value& v, const std::string& where) {
    if (!v.is_object()) Malformed(where);
    return v.as_object();
}

// An absent optional key gives an empty string, but a key present with another type, null
// included, fails even when optional. The required flag asks only for presence, so an empty string
// passes.
std::string Text(const json::object& o, const char* key, const std::string& where, bool required = false) {
    const auto* v = o.if_contains(key);
    if (!v) {
        if (required) Malformed(where + "." + key);
        return {};
    }
    if (!v->is_string()) Malformed(where + "." + key);
    return std::string(v->as_string());
}

// Boost.JSON parses 2.5 as a double, 2 as an int64 and only integers above the int64 range as a
// uint64, so all three kinds must be accepted for a float to be written as 1 or 1.0.
double Number(const json::value& v, const std::string& where) {
    if (v.is_double()) return v.as_double();
    if (v.is_int64()) return static_cast<double>(v.as_int64());
    if (v.is_uint64()) return static_cast<double>(v.as_uint64());
    Malformed(where);
}

// An absent key leaves out as it was, which is how the defaults of GameManagerSO survive: without
// HUDSetupDelay in the text it stays 0.3. A fraction read into an int field is cut, so 2.7 becomes
// 2.
template <typename T>
void ReadNumber(const json::object& o, const char* key, T& out, const std::string& where) {
    if (const auto* v = o.if_contains(key)) out = static_cast<T>(Number(*v, where + "." + key));
}

Engine::Vector3 Vec3(const json::object& o, const char* key, const std::string& where) {
    const auto* v = o.if_contains(key);
    if (!v) return {};
    if (!v->is_array() || v->as_array().size() != 3) Malformed(where + "." + key);
    const auto& a = v->as_array();
    return {static_cast<float>(Number(a[0], where)), static_cast<float>(Number(a[1], where)),
            static_cast<float>(Number(a[2], where))};
}

GameAsset ReadAsset(const json::value& v, const std::string& where) {
    const auto& o = Obj(v, where);
    GameAsset a;
    int location = 1;
    ReadNumber(o, "location", location, where);
    a.location = static_cast<AssetLocation>(location);
    a.name = Text(o, "name", where, true);
    a.componentName = Text(o, "componentName", where);
    // The presence of "template" decides the kind. With it, "asset" is not read at all; without
    // it, "asset" is required.
    if (o.contains("template")) {
        a.kind = GameAsset::Kind::Template;
        a.asset = Text(o, "template", where, true);
    } else {
        a.kind = GameAsset::Kind::Plain;
        a.asset = Text(o, "asset", where, true);
    }
    if (const auto* m = o.if_contains("assetModifications")) {
        // AssetModifications is built from JSON text, so the parsed value is serialized again. Its
        // exception is rethrown with the asset's path, which the constructor does not know.
        try {
            a.assetModifications = AssetModifications(json::serialize(*m));
        } catch (const std::invalid_argument& e) {
            Malformed(where + ".assetModifications (" + e.what() + ")");
        }
    }
    return a;
}

std::vector<GameAsset> ReadAssets(const json::object& o, const char* key, const std::string& where) {
    std::vector<GameAsset> out;
    const auto* v = o.if_contains(key);
    if (!v) return out;
    if (!v->is_array()) Malformed(where + "." + key);
    for (std::size_t i = 0; i < v->as_array().size(); ++i)
        out.push_back(ReadAsset(v->as_array()[i], where + "." + key + "[" + std::to_string(i) + "]"));
    return out;
}

// Absent and empty both mean no sound, so "" gives nullopt and not an empty clip key.
std::optional<std::string> Clip(const json::object& o, const char* key, const std::string& where) {
    auto text = Text(o, key, where);
    if (text.empty()) return std::nullopt;
    return text;
}

std::shared_ptr<const GameManagerSO> ReadTunables(const json::object& o, const std::string& where) {
    auto so = std::make_shared<GameManagerSO>();
    so->RoundWinSFX = Clip(o, "RoundWinSFX", where);
    so->RoundLostSFX = Clip(o, "RoundLostSFX", where);
    so->RoundTieSFX = Clip(o, "RoundTieSFX", where);
    so->GameWinSFX = Clip(o, "GameWinSFX", where);
    so->GameLostSFX = Clip(o, "GameLostSFX", where);
    so->GameTieSFX = Clip(o, "GameTieSFX", where);
    so->TokenCollectedSFX = Clip(o, "TokenCollectedSFX", where);
    so->GameBeginSFX = Clip(o, "GameBeginSFX", where);
    so->ButtonPressedSFX = Clip(o, "ButtonPressedSFX", where);
    so->RayburstSFX = Clip(o, "RayburstSFX", where);
    so->ChoicesLockedSFX = Clip(o, "ChoicesLockedSFX", where);
    ReadNumber(o, "ApiRequestTimeoutInSeconds", so->ApiRequestTimeoutInSeconds, where);
    ReadNumber(o, "MaxEventRetries", so->MaxEventRetries, where);
    ReadNumber(o, "TimeToShowCenterText", so->TimeToShowCenterText, where);
    ReadNumber(o, "TimeToHoldEndGame", so->TimeToHoldEndGame, where);
    ReadNumber(o, "MinReconnectTime", so->MinReconnectTime, where);
    ReadNumber(o, "HUDSetupDelay", so->HUDSetupDelay, where);
    ReadNumber(o, "ResolveDelay", so->ResolveDelay, where);
    return so;
}

}  // namespace

// The pointer is allocated once and not deleted, so the cache outlives static destruction and can
// still be used while the process exits.
std::shared_ptr<GameResources>& GameResources::Cached() {
    static auto* cached = new std::shared_ptr<GameResources>();
    return *cached;
}

void GameResources::Reset() {
    Cached().reset();
}
void GameResources::SetInstance(std::shared_ptr<GameResources> resources) {
    Cached() = std::move(resources);
}

std::shared_ptr<GameResources> GameResources::Instance() {
    auto& cached = Cached();
    if (cached) return cached;
    auto text = Engine::Resources::LoadText("GameResources");
    if (!text) {
        Engine::Log::Error("GameResources: the resource store has no GameResources");
        return nullptr;
    }
    // When FromJson throws, cached stays null: this call returns null and the next one loads and
    // parses the text again.
    try {
        cached = FromJson(*text);
    } catch (const std::invalid_argument& e) {
        Engine::Log::Error(e.what());
    }
    return cached;
}

std::shared_ptr<GameResources> GameResources::FromJson(const std::string& text) {
    boost::system::error_code ec;
    auto doc = json::parse(text, ec);
    if (ec) Malformed("the document");
    const auto& root = Obj(doc, "the document");
    // Without "sharedComponents" this default object is still used. It has no container template
    // and no shared assets, so a game must then bring all nine shared names itself or
    // GetGameAssetsToLoad throws.
    auto shared = std::make_shared<GameLoadingSharedComponents>();
    if (const auto* s = root.if_contains("sharedComponents")) {
        const auto& so = Obj(*s, "sharedComponents");
        if (const auto* t = so.if_contains("SharedGameConfig"))
            shared->SharedGameConfig = ReadTunables(Obj(*t, "SharedGameConfig"), "SharedGameConfig");
        shared->GameComponentContainerTemplate =
            Text(so, "GameComponentContainerTemplate", "sharedComponents", true);
        shared->SharedGameAssets = ReadAssets(so, "SharedGameAssets", "sharedComponents");
    }
    auto resources = std::make_shared<GameResources>();
    const auto* configs = root.if_contains("GameLoadingConfigs");
    if (!configs || !configs->is_array()) Malformed("GameLoadingConfigs");
    for (std::size_t i = 0; i < configs->as_array().size(); ++i) {
        const std::string where = "GameLoadingConfigs[" + std::to_string(i) + "]";
        const auto& co = Obj(configs->as_array()[i], where);
        auto config = std::make_shared<GameLoadingConfig>();
        const auto type = Text(co, "gameType", where, true);
        // The text must be the exact name of a described GameTypes enumerator. One unknown name
        // fails the whole document, not just this entry.
        if (!boost::describe::enum_from_string(type.c_str(), config->gameType))
            Malformed(where + ".gameType");
        config->playerTimerPosition = Vec3(co, "playerTimerPosition", where);
        config->waitTimerPosition = Vec3(co, "waitTimerPosition", where);
        config->sharedComponents = shared;
        config->CabinetArtSprite = Text(co, "CabinetArtSprite", where);
        config->gameAssets = ReadAssets(co, "gameAssets", where);
        // Must follow the reading of gameAssets: an index built earlier would be empty, and own
        // assets would not override shared ones.
        config->OnLoaded();
        resources->GameLoadingConfigs.push_back(std::move(config));
    }
    return resources;
}

std::shared_ptr<GameLoadingConfig> GameResources::GetGameLoadingConfig(GameTypes gameType) const {
    for (const auto& c : GameLoadingConfigs)
        if (c && c->gameType == gameType) return c;
    // A value with no described enumerator has no name, so its number goes into the message, as in
    // "99 config cannot be found".
    const char* name = boost::describe::enum_to_string(gameType, nullptr);
    throw std::out_of_range(std::string(name ? name : std::to_string(static_cast<int>(gameType))) +
                            " config cannot be found");
}

}  // namespace Quorvel::Games::Common
