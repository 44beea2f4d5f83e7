#pragma once
// PooledObjectContainer: a placeholder of a fixed preferred size in a list
// that takes its card from a pool when the list asks for it. It holds at
// most one object; unloading only forgets it (the list then destroys the
// container with the card inside).

#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutElement.h"
#include "src/Shared/Views/Pools/IObjectPool.h"

namespace Quorvel::Common::Views {

struct PooledObjectContainerDefinition {
    float PreferredHeight = 0;
    float PreferredWidth = 0;
};

class PooledObjectContainer : public Engine::Component {
public:
    Engine::Ref<Engine::LayoutElement> layoutElement;

    // A size of 0 or less leaves the element's own value.
    void Init(const PooledObjectContainerDefinition& definition, std::shared_ptr<IObjectPool> objectPool);
    IPooledObject* LoadPooledObject();
    IPooledObject* GetPooledObject() { return LoadPooledObject(); }
    void UnloadPooledObject() { pooledObject = nullptr; }
    bool HasLoadedPooledObject() const { return pooledObject != nullptr; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::shared_ptr<IObjectPool> objectPool;
    IPooledObject* pooledObject = nullptr;
    Engine::Ref<Engine::Component> pooledComponent;
};

}  // namespace Quorvel::Common::Views
