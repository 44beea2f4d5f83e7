#pragma once
// SceneObjectPool<T>: makes instances of one template for the lists that
// hold pooled cards. Instances are never handed back (a list destroys the
// container with its card), so every GetInstance makes a new one from the
// template under the given parent.
//
// The pool owns its instance container: the object is destroyed with the
// pool, so the containers a scene-independent provider makes go when the
// lists that hold their pools do.

#include <string>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Pools/IObjectPool.h"

namespace Quorvel::Common::Views {

template <typename T>
class SceneObjectPool : public IObjectPool {
    static_assert(std::is_base_of_v<IPooledObject, T>, "pools hand out pooled objects");

public:
    // `objTemplate`: the template's key.
    SceneObjectPool(std::string objTemplate, Engine::GameObject* instanceContainer)
        : objTemplate(std::move(objTemplate)), instanceContainer(instanceContainer) {}
    ~SceneObjectPool() override {
        if (auto* container = instanceContainer.Get()) Engine::GameObject::Destroy(container);
    }
    SceneObjectPool(const SceneObjectPool&) = delete;
    SceneObjectPool& operator=(const SceneObjectPool&) = delete;

    T* GetInstance(Engine::GameObject* parent) override {
        auto* made = Services::TemplateAsset::Instantiate(objTemplate, parent);
        return made->GetComponent<T>();
    }

    const std::string& Template() const { return objTemplate; }
    Engine::GameObject* InstanceContainer() const { return instanceContainer.Get(); }

private:
    std::string objTemplate;
    Engine::Ref<Engine::GameObject> instanceContainer;
};

}  // namespace Quorvel::Common::Views
