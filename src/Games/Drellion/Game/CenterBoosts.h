#pragma once
// CenterBoosts: the strip of row markers in the middle of the field, one per
// row a resolution can reach (rows 0 to 4 by default), each placed at the
// height of the asteroid in its row.

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

class AsteroidManager;

class CenterBoosts : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> boostImages;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimCtrller;
    Quorvel::Common::AnimationTriggers animOn = Quorvel::Common::AnimationTriggers::AnimateIn;
    Quorvel::Common::AnimationTriggers animOff = Quorvel::Common::AnimationTriggers::AnimateOut;
    Engine::Ref<AsteroidManager> asteroidManager;

    // Marker i goes to the field's centre line at the height of row i.
    void Init(AsteroidManager& field);
    bool HasBeenInitialized() const { return static_cast<bool>(asteroidManager); }
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    Quorvel::Common::Sequencing::FutureRef<> AnimateOn();
    Quorvel::Common::Sequencing::FutureRef<> AnimateOff();
    void Reconnect();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::AsteroidGame
