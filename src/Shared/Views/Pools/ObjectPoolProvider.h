#pragma once
// ObjectPoolProvider: the scene-independent source of object pools. The
// first provider survives scene loads and is the Instance; a later one
// destroys its own object. GetObjectPool makes a new pool on every call
// (with a container named after T under the provider), so two lists that ask
// for the same type with different templates each get their own template.
// Each pool owns its one container and destroys it when the last holder of
// the pool lets it go; the provider itself keeps no pool.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Utils/TypeName.h"
#include "src/Shared/Views/Pools/SceneObjectPool.h"

namespace Quorvel::Common::Views {

class PooledObjectContainer;

class ObjectPoolProvider : public Engine::Component {
public:
    // The container template (its key) the lists make their containers from.
    std::string ContainerTemplate;

    // Throws when there is no live provider.
    static ObjectPoolProvider& Instance();
    static bool HasInstance() { return static_cast<bool>(instance); }

    template <typename T>
    std::shared_ptr<SceneObjectPool<T>> GetObjectPool(const std::string& objTemplate) {
        auto* holder = Engine::GameObject::Create(Utils::ShortTypeName(typeid(T)), &GetGameObject());
        return std::make_shared<SceneObjectPool<T>>(objTemplate, holder);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    static inline Engine::Ref<ObjectPoolProvider> instance;
};

}  // namespace Quorvel::Common::Views
