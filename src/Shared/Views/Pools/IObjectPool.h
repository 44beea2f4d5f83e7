#pragma once

#include "engine/scene/GameObject.h"
#include "src/Shared/Views/Pools/IPooledObject.h"

namespace Quorvel::Common::Views {

class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    // An instance placed under `parent`.
    virtual IPooledObject* GetInstance(Engine::GameObject* parent) = 0;
};

}  // namespace Quorvel::Common::Views
