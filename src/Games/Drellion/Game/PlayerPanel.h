#pragma once
// PlayerPanel: the asteroid game's control strip: the player's boost
// buttons (button i stands for boost i), a fuel meter for each side, a
// selection icon for each side, and the panel's own animations and waiting
// loops. It shows what the manager tells it; its only logic is the fuel
// meter's cell diff (AnimateFuel).
//
// Init refuses fewer than two buttons or fuel cells: the spacing divides by
// one less than the count.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Drellion/Game/PlayerPanelFuel.h"
#include "src/Games/Drellion/Game/PlayerPanelIcon.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

class PlayerPanel : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using GameButton = Quorvel::Games::Common::GameButton;
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    using AnimationBooleans = Quorvel::Common::AnimationBooleans;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimatorController;
    Engine::Ref<Engine::Transform> playerFuelParent, opponentFuelParent, playerButtonParent;
    Engine::Ref<PlayerPanelIcon> playerSelectedButton, opponentSelectedButton;
    AnimationTriggers animateIn = AnimationTriggers::AnimateIn;
    AnimationTriggers animateOut = AnimationTriggers::AnimateOut;
    AnimationTriggers pressed = AnimationTriggers::Pressed;
    AnimationTriggers preEnact = AnimationTriggers::PreEnact;
    AnimationTriggers playerChoiceEnacted = AnimationTriggers::EnactPlayerSelection;
    AnimationTriggers opponentChoiceEnacted = AnimationTriggers::EnactOpponentSelection;
    AnimationTriggers nextAsteroid = AnimationTriggers::NextAsteroid;
    AnimationBooleans waitForPlayer = AnimationBooleans::WaitingForPlayer;
    AnimationBooleans waitForOpponent = AnimationBooleans::WaitingForOpponent;
    AnimationBooleans mining = AnimationBooleans::Mining;
    // Keys of the object templates of one boost button and one fuel cell.
    std::string buttonTemplate;
    int numberOfButtons = 0;
    Engine::Ref<Engine::Transform> beginButtonPos, endButtonPos;
    std::string fuelTemplate;
    int amountOfFuelIcons = 0;
    Engine::Ref<Engine::Transform> beginPlayerFuelPos, endPlayerFuelPos;
    Engine::Ref<Engine::Transform> beginOpponetFuelPos, endOpponentFuelPos;

    // How a boost the player may not pick looks (its look's group alpha).
    static constexpr float UNAVAILABLE_ALPHA = 0.3f;

    std::vector<Engine::Ref<GameButton>> buttons;
    std::vector<Engine::Ref<PlayerPanelFuel>> playerFuelIcons, opponentFuelIcons;
    int amountOfPlayerFuel = 0;
    int amountOfOpponentFuel = 0;
    bool isOnScreen = false;

    void Init(GameButton::ClickCallback onButtonPressed);
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    void SetPlayerFuel(int amount);
    void SetOpponentFuel(int amount);
    static void SetFuel(int amount, const std::vector<Engine::Ref<PlayerPanelFuel>>& meter);
    void RefreshFuelIcons(int playerFuel, int opponentFuel);
    FutureRef<> AnimatePlayerFuel(int newFuel);
    FutureRef<> AnimateOpponentFuel(int newFuel);
    static FutureRef<> AnimateFuel(int newFuel, const std::vector<Engine::Ref<PlayerPanelFuel>>& fuelCells,
                                   int amountOfFuel);
    FutureRef<> SetButtonEnabledStates(const std::vector<int>& buttonsToEnable);
    FutureRef<> AnimateOnAllButtons();
    FutureRef<> AnimateOffAllButtons();
    GameButton* GetButton(std::optional<int> value) const;
    void ChangePlayerSelection(int buttonValue);
    void ChangeOpponentSelection(int buttonValue);
    void Reconnect(const std::vector<int>& buttonsToEnable, int playerFuel, int opponentFuel, int selectedButton);
    void ReconnectButtons(const std::vector<int>& buttonsToEnable);
    void ReconnectPlayerSelection(int playerSelection);
    // Dims a boost button that takes no input (when its look has a group).
    static void ShowAvailable(GameButton& button, bool available);

    FutureRef<> AnimateOn() { return Play(animateIn); }
    FutureRef<> AnimateOff() { return Play(animateOut); }
    FutureRef<> BothChoicesLocked() { return Play(pressed); }
    FutureRef<> RevealChoices() { return Play(preEnact); }
    FutureRef<> PlayerSelectionEnacted() { return Play(playerChoiceEnacted); }
    FutureRef<> OpponentSelectionEnacted() { return Play(opponentChoiceEnacted); }
    FutureRef<> NextAsteroid() { return Play(nextAsteroid); }
    FutureRef<> AnimateOnPlayerSelection();
    FutureRef<> AnimateOffPlayerSelection();
    FutureRef<> AnimatePlayerChoiceLocked();
    FutureRef<> AnimatePlayerRevealChoice();
    FutureRef<> AnimatePlayerEnactChoice();
    FutureRef<> AnimateOnOpponentSelection();
    FutureRef<> AnimateOffOpponentSelection();
    FutureRef<> AnimateOpponentChoiceLocked();
    FutureRef<> AnimateOpponentRevealChoice();
    FutureRef<> AnimateOpponentEnactChoice();

    void ToggleWaitingForPlayer(bool isOn) { ToggleAnimation(isOn, waitForPlayer); }
    void ToggleWaitingForOpponent(bool isOn) { ToggleAnimation(isOn, waitForOpponent); }
    void ToggleMining(bool isOn) { ToggleAnimation(isOn, mining); }
    void TogglePlayerSelectionWaitingChoice(bool isOn);
    void TogglePlayerSelectionWaitingReveal(bool isOn);
    void ToggleOpponentSelectionWaitingChoice(bool isOn);
    void ToggleOpponentSelectionWaitingReveal(bool isOn);
    void ToggleAnimation(bool isOn, AnimationBooleans triggerVal);

protected:
    bool WantsUpdate() const override { return false; }

private:
    FutureRef<> Play(AnimationTriggers trigger);
    // A piece whose parent is shrunk to nothing (the panel hidden before its
    // entrance) is placed through the panel's own frame, which that parent
    // coincides with once shown.
    void PlaceInPanelFrame(Engine::Transform& piece, Engine::Vector3 world) const;
    template <typename F>
    FutureRef<> OnIcon(const Engine::Ref<PlayerPanelIcon>& icon, F play);
};

}  // namespace Quorvel::Games::AsteroidGame
