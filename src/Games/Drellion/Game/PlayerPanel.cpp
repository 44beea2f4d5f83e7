/*
 * Builds and drives a panel of boost buttons, two fuel meters and the icons showing each side's
 * selection. Init creates the pieces from templates and spaces them between anchor positions; it
 * has to run before the button and fuel methods have anything to act on. Animated changes return a
 * future, and where a piece is absent they return an empty tween, so a caller can wait on them
 * either way. The stored fuel amounts tell the next animation whether a meter rises or falls.
 * Reconnect restores buttons, fuel and selection directly from given values.
 */
#include "src/Games/Drellion/Game/PlayerPanel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::Sequencing::Tasks;

void PlayerPanel::Init(GameButton::ClickCallback onButtonPressed) {
    // The spacing below divides by the count minus one, so a single button or fuel cell would
    // divide by zero.
    if (numberOfButtons < 2)
        throw std::invalid_argument("The asteroid panel needs at least two boost buttons, not " +
                                    std::to_string(numberOfButtons) + ".");
    if (amountOfFuelIcons < 2)
        throw std::invalid_argument("The asteroid panel needs at least two fuel cells a side, not " +
                                    std::to_string(amountOfFuelIcons) + ".");
    if (!beginButtonPos || !endButtonPos || !beginPlayerFuelPos || !endPlayerFuelPos || !beginOpponetFuelPos ||
        !endOpponentFuelPos)
        throw std::invalid_argument("The asteroid panel lacks a layout position.");
    // Stops with an error naming the template key, so a missing template is reported here and not
    // as a null access later.
    auto make = [](const std::string& key, Engine::Transform* parent) {
        Engine::GameObject* go = Engine::Templates::Instantiate(key, parent ? &parent->GetGameObject() : nullptr);
        if (!go) throw std::runtime_error("Template " + key + " not found.");
        return go;
    };
    buttons.clear();
    const Engine::Vector3 b0 = beginButtonPos->Position(), b1 = endButtonPos->Position();
    for (int i = 0; i < numberOfButtons; ++i) {
        auto* button = make(buttonTemplate, playerButtonParent.Get())->GetComponent<GameButton>();
        if (!button) throw std::runtime_error("Template " + buttonTemplate + " has no game button.");
        // Spreads the buttons evenly with one on each anchor: five buttons between x 0 and 8 stand
        // 2 apart, so button 3 is at 6. The height comes from the first anchor alone.
        const float x = b0.x + (b1.x - b0.x) / static_cast<float>(numberOfButtons - 1) * static_cast<float>(i);
        button->Init(i, true, false, {x, b0.y, 0}, onButtonPressed);
        // Comes after the button's own Init so that this correction has the last word on the
        // position.
        PlaceInPanelFrame(button->GetGameObject().GetTransform(), {x, b0.y, 0});
        buttons.push_back(button);
    }
    playerFuelIcons.clear();
    opponentFuelIcons.clear();
    auto cell = [&](Engine::Transform* parent, bool isPlayers, Engine::Transform& begin, Engine::Transform& end, int i) {
        auto* fuel = make(fuelTemplate, parent)->GetComponent<PlayerPanelFuel>();
        if (!fuel) throw std::runtime_error("Template " + fuelTemplate + " has no fuel cell.");
        const float xe = end.Position().x, xb = begin.Position().x;
        // Cells are laid out from the end anchor back to the begin anchor: with begin at 0, end at
        // 9 and four cells, cell 0 is at 9, cell 1 at 6 and cell 3 at 0. As meters fill from cell
        // 0, the fuel grows from the end anchor.
        const float x = xe - (xe - xb) / static_cast<float>(amountOfFuelIcons - 1) * static_cast<float>(i);
        fuel->Init(isPlayers, false, {x, begin.Position().y, 0});
        PlaceInPanelFrame(fuel->GetGameObject().GetTransform(), {x, begin.Position().y, 0});
        return fuel;
    };
    for (int i = 0; i < amountOfFuelIcons; ++i) {
        playerFuelIcons.push_back(cell(playerFuelParent.Get(), true, *beginPlayerFuelPos, *endPlayerFuelPos, i));
        opponentFuelIcons.push_back(
            cell(opponentFuelParent.Get(), false, *beginOpponetFuelPos, *endOpponentFuelPos, i));
    }
    amountOfPlayerFuel = amountOfOpponentFuel = 0;
    SetFuel(0, playerFuelIcons);
    SetFuel(0, opponentFuelIcons);
    // Buttons are numbered from 0, so -1 matches none of them and stands for no selection.
    ChangePlayerSelection(-1);
    ChangeOpponentSelection(-1);
}

// A world position cannot be turned into a local one through a parent whose scale is zero, as when
// the panel is hidden by shrinking. In that case the panel's own frame is used, which is right as
// long as the parent coincides with the panel once shown. A piece with no parent, or with one of
// normal scale, is left where it is.
void PlayerPanel::PlaceInPanelFrame(Engine::Transform& piece, Engine::Vector3 world) const {
    const Engine::Transform* parent = piece.Parent();
    if (!parent || std::abs(parent->LossyScale().x) > 1e-6f) return;
    piece.SetLocalPosition(GetGameObject().GetTransform().InverseTransformPoint(world));
}

// Fades the object that carries the button's animation controller, not the button itself. Without
// a controller or a canvas group there, the look stays unchanged.
void PlayerPanel::ShowAvailable(GameButton& button, bool available) {
    if (!button.myAnimController) return;
    if (auto* look = button.myAnimController->GetGameObject().GetComponent<Engine::CanvasGroup>())
        look->SetAlpha(available ? 1.0f : UNAVAILABLE_ALPHA);
}

// Changes the meter without animation, and stores the amount so that the next AnimatePlayerFuel
// starts from it.
void PlayerPanel::SetPlayerFuel(int amount) {
    amountOfPlayerFuel = amount;
    SetFuel(amount, playerFuelIcons);
}

void PlayerPanel::SetOpponentFuel(int amount) {
    amountOfOpponentFuel = amount;
    SetFuel(amount, opponentFuelIcons);
}

// Cell i holds fuel when i is below the amount: with 3 of 5, cells 0 to 2 are full and 3 and 4 are
// empty. A negative amount empties the meter and one past its size fills it.
void PlayerPanel::SetFuel(int amount, const std::vector<Engine::Ref<PlayerPanelFuel>>& meter) {
    for (std::size_t i = 0; i < meter.size(); ++i)
        if (meter[i]) meter[i]->IsEmpty = static_cast<int>(i) >= amount;
}

// Passes each cell whether it has fuel, the reverse of the IsEmpty flag that SetFuel writes. The
// amounts are stored too, or the next fuel animation would compare against old ones.
void PlayerPanel::RefreshFuelIcons(int playerFuel, int opponentFuel) {
    for (std::size_t i = 0; i < playerFuelIcons.size(); ++i) {
        if (playerFuelIcons[i]) playerFuelIcons[i]->Reconnect(static_cast<int>(i) < playerFuel);
        if (i < opponentFuelIcons.size() && opponentFuelIcons[i])
            opponentFuelIcons[i]->Reconnect(static_cast<int>(i) < opponentFuel);
    }
    amountOfPlayerFuel = playerFuel;
    amountOfOpponentFuel = opponentFuel;
}

PlayerPanel::FutureRef<> PlayerPanel::AnimatePlayerFuel(int newFuel) {
    // The task is built before the new amount is stored, because AnimateFuel needs the old one to
    // tell a gain from a loss.
    auto task = AnimateFuel(newFuel, playerFuelIcons, amountOfPlayerFuel);
    amountOfPlayerFuel = newFuel;
    return task;
}

PlayerPanel::FutureRef<> PlayerPanel::AnimateOpponentFuel(int newFuel) {
    auto task = AnimateFuel(newFuel, opponentFuelIcons, amountOfOpponentFuel);
    amountOfOpponentFuel = newFuel;
    return task;
}

// Going from 5 to 3 removes fuel from cells 3 and 4; going from 2 to 4 adds it to cells 2 and 3.
// The IsEmpty check skips cells already in the wanted state, and an unchanged amount gives a group
// with no tasks.
PlayerPanel::FutureRef<> PlayerPanel::AnimateFuel(int newFuel, const std::vector<Engine::Ref<PlayerPanelFuel>>& fuelCells,
                                                  int amountOfFuel) {
    std::vector<FutureRef<>> changes;
    for (std::size_t i = 0; i < fuelCells.size(); ++i) {
        PlayerPanelFuel* c = fuelCells[i].Get();
        if (!c) continue;
        const int index = static_cast<int>(i);
        if (newFuel < amountOfFuel && index >= newFuel && !c->IsEmpty) changes.push_back(c->RemoveFuelTask());
        if (newFuel > amountOfFuel && index < newFuel && c->IsEmpty) changes.push_back(c->AddFuelTask());
    }
    return Tasks::All(std::move(changes));
}

// Buttons whose value is not in the list are switched off, so an empty list disables them all.
// Input and fade change at once; only the button's own animation is left to wait for.
PlayerPanel::FutureRef<> PlayerPanel::SetButtonEnabledStates(const std::vector<int>& buttonsToEnable) {
    std::vector<FutureRef<>> states;
    for (auto& b : buttons) {
        if (!b) continue;
        const bool on = std::find(buttonsToEnable.begin(), buttonsToEnable.end(), b->ButtonValue()) != buttonsToEnable.end();
        b->SetInputEnabled(on);
        ShowAvailable(*b, on);
        states.push_back(on ? b->EnableOn() : b->EnabledOff());
    }
    return Tasks::All(std::move(states));
}

PlayerPanel::FutureRef<> PlayerPanel::AnimateOnAllButtons() {
    std::vector<FutureRef<>> on;
    for (auto& b : buttons)
        if (b) on.push_back(b->AnimateOn());
    return Tasks::All(std::move(on));
}

PlayerPanel::FutureRef<> PlayerPanel::AnimateOffAllButtons() {
    std::vector<FutureRef<>> off;
    for (auto& b : buttons) {
        if (!b) continue;
        // Input goes off before the animation starts, so a button on its way out takes no press.
        // AnimateOnAllButtons does not turn it back on; SetButtonEnabledStates does that for the
        // buttons it enables.
        b->SetInputEnabled(false);
        off.push_back(b->AnimateOff());
    }
    return Tasks::All(std::move(off));
}

// Gives null both for no value and for a value that no button has, so callers must check the
// result.
PlayerPanel::GameButton* PlayerPanel::GetButton(std::optional<int> value) const {
    if (!value) return nullptr;
    for (auto& b : buttons)
        if (b && b->ButtonValue() == *value) return b.Get();
    return nullptr;
}

void PlayerPanel::ChangePlayerSelection(int buttonValue) {
    if (playerSelectedButton) playerSelectedButton->ChangeValue(buttonValue, true);
}

void PlayerPanel::ChangeOpponentSelection(int buttonValue) {
    if (opponentSelectedButton) opponentSelectedButton->ChangeValue(buttonValue, false);
}

// Only the player's choice is restored; the opponent's selection is cleared to -1.
void PlayerPanel::Reconnect(const std::vector<int>& buttonsToEnable, int playerFuel, int opponentFuel,
                            int selectedButton) {
    if (myAnimatorController) myAnimatorController->Reconnect();
    ReconnectButtons(buttonsToEnable);
    RefreshFuelIcons(playerFuel, opponentFuel);
    ReconnectPlayerSelection(selectedButton);
}

// Matches the list against each button's place in `buttons`, where SetButtonEnabledStates matches
// its value. The two agree as long as button i keeps the value i.
void PlayerPanel::ReconnectButtons(const std::vector<int>& buttonsToEnable) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        const bool on =
            std::find(buttonsToEnable.begin(), buttonsToEnable.end(), static_cast<int>(i)) != buttonsToEnable.end();
        buttons[i]->Reconnect(on, false);
        ShowAvailable(*buttons[i], on);
        // The returned future is dropped, so Reconnect does not wait for the buttons to appear.
        buttons[i]->AnimateOn();
    }
}

void PlayerPanel::ReconnectPlayerSelection(int playerSelection) {
    ChangePlayerSelection(playerSelection);
    ChangeOpponentSelection(-1);
    if (playerSelectedButton) playerSelectedButton->Reconnect();
    if (opponentSelectedButton) opponentSelectedButton->Reconnect();
}

// Without a controller the caller gets an empty tween and not a null future, so a sequence that
// includes this step still runs on.
PlayerPanel::FutureRef<> PlayerPanel::Play(AnimationTriggers trigger) {
    if (!myAnimatorController) return Tasks::EmptyTween();
    return myAnimatorController->WaitForAnimationComplete(trigger);
}

// Holds the null check shared by the selection animations below: a missing icon yields an empty
// tween and `play` is not called.
template <typename F>
PlayerPanel::FutureRef<> PlayerPanel::OnIcon(const Engine::Ref<PlayerPanelIcon>& icon, F play) {
    if (!icon) return Tasks::EmptyTween();
    return play(*icon);
}

// While isOnScreen is set, a repeated call does not play the entrance again. The flag is set
// before the icon is looked up, so it changes even when there is no icon.
PlayerPanel::FutureRef<> PlayerPanel::AnimateOnPlayerSelection() {
    if (isOnScreen) return Tasks::EmptyTween();
    isOnScreen = true;
    return OnIcon(playerSelectedButton, [](PlayerPanelIcon& i) { return i.AnimateOn(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimateOffPlayerSelection() {
    return OnIcon(playerSelectedButton, [](PlayerPanelIcon& i) { return i.AnimateOff(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimatePlayerChoiceLocked() {
    return OnIcon(playerSelectedButton, [](PlayerPanelIcon& i) { return i.ChoiceLocked(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimatePlayerRevealChoice() {
    return OnIcon(playerSelectedButton, [](PlayerPanelIcon& i) { return i.RevealChoices(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimatePlayerEnactChoice() {
    return OnIcon(playerSelectedButton, [](PlayerPanelIcon& i) { return i.EnactPlayerChoice(); });
}
// Has no on-screen check, unlike the player's version, so each call plays the entrance again.
PlayerPanel::FutureRef<> PlayerPanel::AnimateOnOpponentSelection() {
    return OnIcon(opponentSelectedButton, [](PlayerPanelIcon& i) { return i.AnimateOn(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimateOffOpponentSelection() {
    return OnIcon(opponentSelectedButton, [](PlayerPanelIcon& i) { return i.AnimateOff(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimateOpponentChoiceLocked() {
    return OnIcon(opponentSelectedButton, [](PlayerPanelIcon& i) { return i.ChoiceLocked(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimateOpponentRevealChoice() {
    return OnIcon(opponentSelectedButton, [](PlayerPanelIcon& i) { return i.RevealChoices(); });
}
PlayerPanel::FutureRef<> PlayerPanel::AnimateOpponentEnactChoice() {
    return OnIcon(opponentSelectedButton, [](PlayerPanelIcon& i) { return i.EnactPlayerChoice(); });
}

// The four waiting toggles take effect without a future, so there is nothing for a caller to wait
// on; a missing icon makes them do nothing.
void PlayerPanel::TogglePlayerSelectionWaitingChoice(bool isOn) {
    if (playerSelectedButton) playerSelectedButton->ToggleButtonWaitingChoices(isOn);
}
void PlayerPanel::TogglePlayerSelectionWaitingReveal(bool isOn) {
    if (playerSelectedButton) playerSelectedButton->ToggleButtonWaitingForReveal(isOn);
}
void PlayerPanel::ToggleOpponentSelectionWaitingChoice(bool isOn) {
    if (opponentSelectedButton) opponentSelectedButton->ToggleButtonWaitingChoices(isOn);
}
void PlayerPanel::ToggleOpponentSelectionWaitingReveal(bool isOn) {
    if (opponentSelectedButton) opponentSelectedButton->ToggleButtonWaitingForReveal(isOn);
}

// A loop is stopped by the same value that started it, so callers must pass matching values for on
// and off.
void PlayerPanel::ToggleAnimation(bool isOn, AnimationBooleans triggerVal) {
    if (!myAnimatorController) return;
    if (isOn) myAnimatorController->PlayLoopingAnim(triggerVal);
    else myAnimatorController->StopLoopAnim(triggerVal);
}

}  // namespace Quorvel::Games::AsteroidGame
