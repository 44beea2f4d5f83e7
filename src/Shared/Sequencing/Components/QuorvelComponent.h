#pragma once
// QuorvelComponent: the base of the system's scene components. The engine's
// one-time start callback calls the virtual OnStart.

#include "engine/scene/Component.h"

namespace Quorvel::Common::Components {

class QuorvelComponent : public Engine::Component {
public:
    // Does nothing; subclasses override it and may call it.
    virtual void OnStart() {}

protected:
    void Start() override { OnStart(); }
};

}  // namespace Quorvel::Common::Components
