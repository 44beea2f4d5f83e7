#pragma once
// BackgroundFades: the asteroid field's top and bottom background fades.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"

namespace Quorvel::Games::AsteroidGame {

class BackgroundFades : public Engine::Component {
public:
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> TopFade;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> BottomFade;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::AsteroidGame
