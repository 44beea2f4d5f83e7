/*
 * Keeps one provider across scene loads: Awake claims the static reference, so it must run before
 * Instance is called, and OnDestroy releases it.
 */
#include "src/Shared/Views/Pools/ObjectPoolProvider.h"

#include <stdexcept>

namespace Quorvel::Common::Views {

ObjectPoolProvider& ObjectPoolProvider::Instance() {
    if (!instance) throw std::runtime_error("Instance should not be null");
    return *instance.Get();
}

void ObjectPoolProvider::Awake() {
    if (instance && instance.Get() != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    Engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    instance = this;
}

void ObjectPoolProvider::OnDestroy() {
    // A duplicate that Awake destroyed must not clear the first provider's claim.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace Quorvel::Common::Views
