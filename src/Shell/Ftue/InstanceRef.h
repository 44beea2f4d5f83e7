#pragma once
// InstanceRef<TInstance, TArg>: the base of the guide's conditions and
// elements. It keeps the instance it reads weakly: while the instance lives
// the cached one is used; once it is destroyed the next use asks
// GetInstance() again. The default GetInstance() takes the service
// container's binding of TInstance or else the first TInstance of the loaded
// scenes. The screens and games a step waits for are scene objects that come
// and go, so an absent binding is expected and asked for without a warning; a
// reference to a service that must be bound (the screen manager) overrides
// GetInstance and asks with Get, which warns when it is missing.

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Shell::Ftue {

template <typename TInstance, typename TArg>
class InstanceRef {
public:
    virtual ~InstanceRef() = default;

    TArg Arg{};

    TInstance* Instance() {
        if (TInstance* alive = cached.Get()) return alive;
        TInstance* found = GetInstance();
        cached = found;
        return found;
    }

protected:
    virtual TInstance* GetInstance() {
        if (auto bound = Common::Services::ServiceLocator::TryGet<TInstance>()) return bound.get();
        return Engine::GameObject::FindObjectOfType<TInstance>();
    }

private:
    Engine::Ref<TInstance> cached;
};

}  // namespace Quorvel::Shell::Ftue
