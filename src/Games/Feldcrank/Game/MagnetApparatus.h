#pragma once
// MagnetApparatus: one side's magnet in the magnet game: a body that slides
// onto the screen, a row of charge buttons (values 1..numberOfButtons,
// evenly spaced from beginButtonPos to endButtonPos) and a fill mask whose
// height shows the charge at the reveal. The player's magnet (the scene
// object "PlayerApparatus") takes taps; the opponent's only shows.
//
// A magnet needs at least two buttons (the spacing divides by the count
// less one): Init refuses fewer with an exception that says so.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::MagnetGame {

class MagnetApparatus : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using GameButton = ::Quorvel::Games::Common::GameButton;
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    using AnimationBooleans = Quorvel::Common::AnimationBooleans;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimatorController;
    Engine::Ref<Engine::Transform> buttonsParent;
    Engine::Ref<Engine::RectTransform> maskTransform;
    Engine::Vector3 StartPosition{0, 0, 0};
    float moveTime = 1;
    float timeToChargeTick = 1.2f;
    float unchargeTime = 0.5f;
    AnimationTriggers activate = AnimationTriggers::Activate;
    AnimationTriggers choiceLocked = AnimationTriggers::Pressed;
    AnimationTriggers enact = AnimationTriggers::Enact;
    AnimationTriggers preEnact = AnimationTriggers::PreEnact;
    AnimationBooleans pressedIdle = AnimationBooleans::WaitReveal;
    // Key of the object template of one charge button (it carries a GameButton).
    std::string buttonTemplate;
    int numberOfButtons = 7;
    Engine::Ref<Engine::Transform> beginButtonPos;
    Engine::Ref<Engine::Transform> endButtonPos;
    bool isPlayers = false;
    Engine::Ref<Engine::RectTransform> spawnArea;
    std::vector<Engine::Ref<GameButton>> buttons;
    Engine::Vector3 lowerLeftCorner{0, 0, 0}, upperRightCorner{0, 0, 0};
    float maxMaskHeight = 0;
    bool hasChoiceLocked = false;

    // `onButtonPressed` is the buttons' click callback (none on the opponent's).
    void Init(GameButton::ClickCallback onButtonPressed);
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    void Reconnect(const std::vector<int>& buttonsToEnable);
    std::vector<FutureRef<>> DisableAllButtons();
    // Plays only the buttons whose state changes, in button order.
    std::vector<FutureRef<>> ChangeButtonStates(const std::vector<int>& buttonsToEnable);
    GameButton* GetButton(int value) const;
    std::vector<Engine::Vector3> ChoosePointsOnMagnet(int number);
    FutureRef<> AnimateOn();
    FutureRef<> AnimateOff();
    FutureRef<> ChoiceLocked();
    FutureRef<> ShakeMagnet();
    FutureRef<> MagnetReveal();
    FutureRef<> TogglePanelGlow();
    void WaitingRevealIdle(bool isOn);
    FutureRef<> ChargeMagnet(int charge);
    FutureRef<> UnchargeMagnet();

    // The fill height of `charge` of `buttonCount` on a mask `maxHeight` high.
    static float ChargeHeight(float maxHeight, int charge, int buttonCount);
    float MaskHeight() const { return maskTransform ? maskTransform->SizeDelta().y : 0; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    FutureRef<> Play(AnimationTriggers trigger);
    // A spent charge fades back.
    static void ShowSpent(GameButton& button, bool spent);
    void SetMaskHeight(float height);
    Engine::Transform* Body() const;

    std::minstd_rand random{std::random_device{}()};
};

}  // namespace Quorvel::Games::MagnetGame
