#pragma once
// InstanceRef<TInstance, TArg>: the base of the guide's conditions and
// elements. It keeps the instance it reads weakly: while the instance lives
// the cached one is used; once it is destroyed the next use asks
// GetInstance() again. The default GetInstance() takes the service
// container's binding of TInstance (the container warns when there is none)
// or else the first TInstance of the loaded scenes.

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
        if (auto bound = Common::Services::ServiceLocator::Get<TInstance>()) return bound.get();
        return Engine::GameObject::FindObjectOfType<TInstance>();
    }

private:
    Engine::Ref<TInstance> cached;
};

}  // namespace Quorvel::Shell::Ftue
