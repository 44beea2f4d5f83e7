#pragma once
// GameAsset: one entry of a game's loading configuration: an object template
// (instantiated under a branch of the match's container, named after the
// entry, and loaded as its component of the given type) or a plain asset
// (a sound or sprite key, cached unchanged), then adjusted by its
// modifications.

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <variant>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Games/Scene/AssetLocation.h"
#include "src/Games/Scene/AssetModification.h"

namespace Quorvel::Games::Common {

class GameComponentContainer;

// What a load gives: nothing, a component of a new scene object, or a plain
// asset's key.
using LoadedGameAsset = std::variant<std::monostate, Engine::Ref<Engine::Component>, std::string>;

// Components taken from instantiated templates by type name.
struct GameComponentTypes {
    using Finder = std::function<Engine::Component*(Engine::GameObject&)>;
    // Each game registers its types; a name stands for one type only (two
    // games naming different types alike would find each other's).
    template <typename T>
    static void Register(const std::string& typeName) {
        Claim(typeName, std::type_index(typeid(T)));
        Finders()[typeName] = [](Engine::GameObject& go) -> Engine::Component* {
            return go.GetComponent<T>();
        };
    }
    static Engine::Component* Find(Engine::GameObject& go, const std::string& typeName);

private:
    static std::map<std::string, Finder>& Finders();
    // Throws std::logic_error when the name already stands for another type.
    static void Claim(const std::string& typeName, std::type_index type);
};

struct GameAsset {
    enum class Kind { Template, Plain };
    AssetLocation location = AssetLocation::Main;
    std::string name;
    std::string componentName;
    Kind kind = Kind::Template;
    // The template's key, or the plain asset's key.
    std::string asset;
    AssetModifications assetModifications;

    const std::string& Name() const { return name; }
    LoadedGameAsset LoadAsset(
        GameComponentContainer& container,
        const std::function<void(const std::string&, const LoadedGameAsset&)>& onLoaded) const;
    // The template branch: a new object under its branch, named after the entry.
    Engine::GameObject* Instantiate(GameComponentContainer& container) const;
};

}  // namespace Quorvel::Games::Common
