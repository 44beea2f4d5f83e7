#pragma once
// TokenCrystal: one lane's crystal on the mining board; its TokenMarker is
// where the lane's coin pile stands.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Quorvel::Games::Ombrith {

class TokenCrystal : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> TokenMarker;

    // The marker's world position (the crystal's own when it has no marker).
    Engine::Vector3 MarkerPosition() const;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Ombrith
