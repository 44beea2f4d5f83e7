/*
 * Builds object trees from registered templates, either as a kept prototype or as a fresh copy.
 * Both paths build under an inactive object; a prototype stays there for good, while a copy is
 * moved out to its parent once complete.
 */
#include "src/Shared/Services/TemplateAsset.h"

#include <stdexcept>

#include "engine/scene/Templates.h"

namespace Quorvel::Common::Services {

namespace {
Engine::Ref<Engine::GameObject> holder;

// Builds under an inactive object so nothing wakes before the builder is done.
Engine::GameObject* BuildInactive(const std::string& key, Engine::GameObject* stagingParent) {
    Engine::GameObject* built = Engine::Templates::Instantiate(key, stagingParent);
    if (!built) return nullptr;
    // The name must stay the key, because the Instantiate overload that takes a prototype finds
    // the builder by it.
    built->SetName(key);
    return built;
}
}  // namespace

Engine::GameObject* TemplateAsset::Holder() {
    if (!holder) {
        auto* go = Engine::GameObject::Create("[Templates]");
        // Switched off before anything is built beneath it, and kept across scene loads so that
        // prototypes survive them.
        go->SetActive(false);
        Engine::GameObject::DontDestroyOnLoad(go);
        holder = go;
    }
    return holder.Get();
}

std::shared_ptr<TemplateAsset> TemplateAsset::Load(const std::string& key) {
    if (!Engine::Templates::Has(key)) return nullptr;
    Engine::GameObject* built = BuildInactive(key, Holder());
    if (!built) return nullptr;
    return std::shared_ptr<TemplateAsset>(new TemplateAsset(key, built));
}

TemplateAsset::~TemplateAsset() {
    // The reference may already read null, in which case there is nothing left to destroy.
    if (auto* p = prototype.Get()) Engine::GameObject::Destroy(p);
}

Engine::GameObject* TemplateAsset::Instantiate(const std::string& key, Engine::GameObject* parent) {
    if (!Engine::Templates::Has(key)) {
        throw std::runtime_error("The object you want to instantiate is null: no template '" + key + "'");
    }
    auto* staging = Engine::GameObject::Create("[Staging]");
    staging->SetActive(false);
    Engine::GameObject* built = BuildInactive(key, staging);
    if (!built) {
        // The staging object goes before the throw, or each failed build would leave one behind.
        Engine::GameObject::DestroyImmediate(staging);
        throw std::runtime_error("Building the template '" + key + "' failed");
    }
    // The move has to come before the staging object is destroyed, which would take the copy with
    // it.
    built->SetParent(parent);
    Engine::GameObject::DestroyImmediate(staging);
    return built;
}

}  // namespace Quorvel::Common::Services
