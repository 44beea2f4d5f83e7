#pragma once
// PlayerPanelFuel: one fuel cell of a player's meter, full or empty, with
// its fill (AnimateIn) and drain (AnimateOut) animations; and AGFuelSO, the
// looks and triggers the cells share.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

struct AGFuelSO {
    std::shared_ptr<Engine::Sprite> playerFuelIcon, opponentFuelIcon;
    Quorvel::Common::AnimationTriggers addFuelTrigger = Quorvel::Common::AnimationTriggers::AnimateIn;
    Quorvel::Common::AnimationTriggers removeFuelTrigger = Quorvel::Common::AnimationTriggers::AnimateOut;
};

class PlayerPanelFuel : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimCtrl;
    Engine::Ref<Engine::Image> icon;
    std::shared_ptr<const AGFuelSO> myConfig = std::make_shared<const AGFuelSO>();
    bool IsEmpty = true;

    void Init(bool isPlayers, bool isEnabled, Engine::Vector3 position);
    void Reconnect(bool isEnabled);
    void ToggleFuel(bool isOn) { IsEmpty = !isOn; }
    FutureRef<> AddFuelTask();
    FutureRef<> RemoveFuelTask();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::AsteroidGame
