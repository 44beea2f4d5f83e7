/*
 * Turns one entry of a game's loading list into something the game can use. LoadAsset builds a
 * template through Instantiate and asks GameComponentTypes for the component by name, or passes a
 * plain key straight through; the entry's modifications then run and the callback gets the result.
 * Type names must be registered before a load looks them up.
 */
#include "src/Games/Scene/GameAsset.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Games/Scene/GameComponentContainer.h"

namespace Quorvel::Games::Common {

std::map<std::string, GameComponentTypes::Finder>& GameComponentTypes::Finders() {
    static auto* finders = new std::map<std::string, Finder>();
    return *finders;
}

void GameComponentTypes::Claim(const std::string& typeName, std::type_index type) {
    static auto* claimed = new std::map<std::string, std::type_index>();
    // The same name with the same type is accepted again, so registration can be repeated; only a
    // different type throws.
    auto [it, added] = claimed->emplace(typeName, type);
    if (!added && it->second != type)
        throw std::logic_error("Two component types were registered as \"" + typeName + "\"");
}

Engine::Component* GameComponentTypes::Find(Engine::GameObject& go, const std::string& typeName) {
    auto it = Finders().find(typeName);
    return it == Finders().end() ? nullptr : it->second(go);
}

Engine::GameObject* GameAsset::Instantiate(GameComponentContainer& container) const {
    Engine::Transform* branch = container.GetLocationTransform(location);
    Engine::GameObject* parent = branch ? &branch->GetGameObject() : &container.GetGameObject();
    Engine::GameObject* go = Engine::Templates::Instantiate(asset, parent);
    if (!go) throw std::runtime_error("Game asset " + name + " has no template " + asset);
    go->SetName(name);
    return go;
}

LoadedGameAsset GameAsset::LoadAsset(
    GameComponentContainer& container,
    const std::function<void(const std::string&, const LoadedGameAsset&)>& onLoaded) const {
    LoadedGameAsset loaded;
    Engine::Component* component = nullptr;
    if (kind == Kind::Template) {
        Engine::GameObject* go = Instantiate(container);
        component = GameComponentTypes::Find(*go, componentName);
        // An unregistered name, or an object without that component, leaves the result empty
        // without an error, while the new object stays in the scene.
        if (component) loaded = Engine::Ref<Engine::Component>(component);
    } else {
        loaded = asset;
    }
    // Modifications run before the callback, so it sees the adjusted component; for a plain asset
    // they are given null.
    for (const auto& modification : assetModifications.AssetModificationSet())
        modification->PerformOverride(component);
    if (onLoaded) onLoaded(name, loaded);
    return loaded;
}

}  // namespace Quorvel::Games::Common
