#pragma once
// PlayerPanelIcon: a side's selection icon on the asteroid panel: the boost
// the side picked, or its hidden choice. A value that is no index of the
// icon's sprites shows the hidden choice.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

class PlayerPanelIcon : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimController;
    std::shared_ptr<const Quorvel::Games::Common::GameButtonSO> myConfig =
        std::make_shared<const Quorvel::Games::Common::GameButtonSO>();
    // The value shown now (-1: the hidden choice).
    int Value() const { return value; }

    void ChangeValue(int newValue, bool isPlayers);
    void Init(int buttonValue, bool isPlayers, bool isEnabled, Engine::Vector3 position);
    void SetEnabled(bool isEnabled);
    FutureRef<> AnimateOn();
    FutureRef<> AnimateOff();
    FutureRef<> ChoiceLocked();
    FutureRef<> RevealChoices();
    FutureRef<> EnactPlayerChoice();
    void ToggleButtonWaitingChoices(bool isOn);
    void ToggleButtonWaitingForReveal(bool isOn);
    void Reconnect();

protected:
    bool WantsUpdate() const override { return false; }

private:
    FutureRef<> Play(Quorvel::Common::AnimationTriggers trigger);
    int value = -1;
};

}  // namespace Quorvel::Games::AsteroidGame
