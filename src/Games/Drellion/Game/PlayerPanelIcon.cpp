/*
 * Shows one side's pick as a sprite and plays the icon's animations. ChangeValue keeps the stored
 * value and the picture in step, and Init runs it before placing the icon and firing its enabled
 * or disabled trigger. One-shot animations go through Play and give a future to wait on, while the
 * two waiting loops are switched on and off directly and give none. The image and the controller
 * are both optional, but myConfig is read unchecked and must be set.
 */
#include "src/Games/Drellion/Game/PlayerPanelIcon.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::Sequencing::Tasks;

void PlayerPanelIcon::ChangeValue(int newValue, bool isPlayers) {
    const auto& values = isPlayers ? myConfig->PlayerValues : myConfig->OpponentValues;
    // A boost that is no sprite index shows the hidden choice rather than nothing.
    if (newValue < 0 || static_cast<std::size_t>(newValue) >= values.size()) {
        // With four sprites, 3 passes the test, while 4 and -1 both land here. Storing -1 instead
        // of newValue keeps Value() in line with the picture shown.
        value = -1;
        if (icon) icon->SetSprite(isPlayers ? myConfig->PlayerHiddenSelection : myConfig->OpponentHiddenSelection);
        return;
    }
    value = newValue;
    if (icon) icon->SetSprite(values[static_cast<std::size_t>(newValue)]);
}

void PlayerPanelIcon::Init(int buttonValue, bool isPlayers, bool isEnabled, Engine::Vector3 position) {
    ChangeValue(buttonValue, isPlayers);
    GetGameObject().GetTransform().SetPosition(position);
    SetEnabled(isEnabled);
}

// Fires a trigger only: the game object stays active and the value is untouched.
void PlayerPanelIcon::SetEnabled(bool isEnabled) {
    if (myAnimController) myAnimController->TriggerAnim(isEnabled ? myConfig->ActiveButton : myConfig->DeactiveButton);
}

PlayerPanelIcon::FutureRef<> PlayerPanelIcon::Play(Quorvel::Common::AnimationTriggers trigger) {
    // An empty tween stands in for the animation, so callers can chain on the result without a
    // null check.
    if (!myAnimController) return Tasks::EmptyTween();
    return myAnimController->WaitForAnimationComplete(trigger);
}

PlayerPanelIcon::FutureRef<> PlayerPanelIcon::AnimateOn() { return Play(myConfig->AnimOn); }
PlayerPanelIcon::FutureRef<> PlayerPanelIcon::AnimateOff() { return Play(myConfig->AnimOff); }
PlayerPanelIcon::FutureRef<> PlayerPanelIcon::ChoiceLocked() { return Play(myConfig->Pressed); }
PlayerPanelIcon::FutureRef<> PlayerPanelIcon::RevealChoices() { return Play(myConfig->PreEnact); }
PlayerPanelIcon::FutureRef<> PlayerPanelIcon::EnactPlayerChoice() { return Play(myConfig->Enact); }

void PlayerPanelIcon::ToggleButtonWaitingChoices(bool isOn) {
    if (!myAnimController) return;
    if (isOn) myAnimController->PlayLoopingAnim(myConfig->ButtonWaitingForChoice);
    else myAnimController->StopLoopAnim(myConfig->ButtonWaitingForChoice);
}

void PlayerPanelIcon::ToggleButtonWaitingForReveal(bool isOn) {
    if (!myAnimController) return;
    if (isOn) myAnimController->PlayLoopingAnim(myConfig->ButtonWaitingForReveal);
    else myAnimController->StopLoopAnim(myConfig->ButtonWaitingForReveal);
}

void PlayerPanelIcon::Reconnect() {
    if (myAnimController) myAnimController->Reconnect();
}

}  // namespace Quorvel::Games::AsteroidGame
