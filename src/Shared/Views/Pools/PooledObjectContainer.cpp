/*
 * Sizes a list placeholder and fills it on demand: Init stores the pool, and LoadPooledObject
 * takes one object from it, returning that same object until it is unloaded or destroyed.
 */
#include "src/Shared/Views/Pools/PooledObjectContainer.h"

namespace Quorvel::Common::Views {

void PooledObjectContainer::Init(const PooledObjectContainerDefinition& definition,
                                 std::shared_ptr<IObjectPool> pool) {
    if (!layoutElement) layoutElement = GetGameObject().GetComponent<Engine::LayoutElement>();
    if (layoutElement) {
        if (definition.PreferredHeight > 0) layoutElement->SetPreferredHeight(definition.PreferredHeight);
        if (definition.PreferredWidth > 0) layoutElement->SetPreferredWidth(definition.PreferredWidth);
    }
    objectPool = std::move(pool);
}

IPooledObject* PooledObjectContainer::LoadPooledObject() {
    // A held card destroyed with its object counts as none.
    if (pooledObject && pooledComponent) return pooledObject;
    pooledObject = nullptr;
    if (!objectPool) return nullptr;
    pooledObject = objectPool->GetInstance(&GetGameObject());
    // The Ref notices when the object is destroyed, which the raw pointer cannot. A null result
    // leaves both empty, so the next call asks the pool again.
    pooledComponent = dynamic_cast<Engine::Component*>(pooledObject);
    return pooledObject;
}

}  // namespace Quorvel::Common::Views
