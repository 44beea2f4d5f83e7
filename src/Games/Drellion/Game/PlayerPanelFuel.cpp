/*
 * Gives one fuel cell its side's sprite and position and plays the fill and drain triggers from
 * the shared config. IsEmpty is plain bookkeeping: Init and Reconnect set it, but the two
 * animation tasks leave it alone, so a caller that plays one records the new state through
 * ToggleFuel.
 */
#include "src/Games/Drellion/Game/PlayerPanelFuel.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::Sequencing::Tasks;

void PlayerPanelFuel::Init(bool isPlayers, bool isEnabled, Engine::Vector3 position) {
    if (icon) icon->SetSprite(isPlayers ? myConfig->playerFuelIcon : myConfig->opponentFuelIcon);
    GetGameObject().GetTransform().SetPosition(position);
    IsEmpty = !isEnabled;
}

void PlayerPanelFuel::Reconnect(bool isEnabled) {
    IsEmpty = !isEnabled;
    if (!myAnimCtrl) return;
    // The controller is reconnected first, then the trigger for the restored state is fired
    // without a future to wait on.
    myAnimCtrl->Reconnect();
    myAnimCtrl->TriggerAnim(isEnabled ? myConfig->addFuelTrigger : myConfig->removeFuelTrigger);
}

PlayerPanelFuel::FutureRef<> PlayerPanelFuel::AddFuelTask() {
    if (!myAnimCtrl) return Tasks::EmptyTween();
    return myAnimCtrl->WaitForAnimationComplete(myConfig->addFuelTrigger);
}

PlayerPanelFuel::FutureRef<> PlayerPanelFuel::RemoveFuelTask() {
    if (!myAnimCtrl) return Tasks::EmptyTween();
    return myAnimCtrl->WaitForAnimationComplete(myConfig->removeFuelTrigger);
}

}  // namespace Quorvel::Games::AsteroidGame
