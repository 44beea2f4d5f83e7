#pragma once
// TemplateAsset: a loaded object template. Templates are builder functions
// registered under their key (Engine::Templates); loading one builds its
// prototype: an inactive object tree, named by the key, kept under a hidden
// inactive holder, so its components are never woken and it is neither drawn
// nor touched. Callers read the prototype's settings (a view's transition)
// and make copies of it.
//
// Instantiate builds a fresh copy from the builder under an inactive staging
// object and only then moves it under its parent, so every component of the
// copy wakes with the values its builder set, as a copy of a prefab would.
//
// Trap: the prototype is destroyed with its TemplateAsset; keep the asset
// (or a counted reference in the asset service) while the prototype is used.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Services {

class TemplateAsset {
public:
    // Null when no builder is registered under the key or the builder failed.
    static std::shared_ptr<TemplateAsset> Load(const std::string& key);
    ~TemplateAsset();
    TemplateAsset(const TemplateAsset&) = delete;
    TemplateAsset& operator=(const TemplateAsset&) = delete;

    const std::string& Key() const { return key; }
    Engine::GameObject* Prototype() const { return prototype.Get(); }
    template <typename T>
    T* Component() const {
        auto* p = prototype.Get();
        return p ? p->GetComponent<T>() : nullptr;
    }

    // A new copy of the template registered under `key`, named by the key,
    // under `parent`; throws std::runtime_error when there is no such
    // template (instantiating nothing).
    static Engine::GameObject* Instantiate(const std::string& key, Engine::GameObject* parent);
    // A copy of the template a prototype was built from (its name is its key).
    static Engine::GameObject* Instantiate(const Engine::GameObject& prototype, Engine::GameObject* parent) {
        return Instantiate(prototype.Name(), parent);
    }

private:
    TemplateAsset(std::string key, Engine::GameObject* prototype)
        : key(std::move(key)), prototype(prototype) {}
    static Engine::GameObject* Holder();

    std::string key;
    Engine::Ref<Engine::GameObject> prototype;
};

}  // namespace Quorvel::Common::Services
