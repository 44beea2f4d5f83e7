/*
 * Runs a button's value display, taps and animations. A tap passes two separate gates:
 * GameButtonTouchTarget decides from isOn and the look on screen whether the point hits the
 * button, and OnPointerDown then checks isEnabled before raising OnClicked. The animation methods
 * take their triggers from myConfig and go through Play, which gives an empty task when there is
 * no animator, so callers can wait on the result either way.
 */
#include "src/Games/Scene/GameButton.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::AnimationTriggers;
using Quorvel::Common::Sequencing::Tasks;

void GameButton::Init(bool isInputEnabled, ClickCallback clickCallback) {
    // Each call with a callback adds one more subscription, so a second Init with the same
    // callback makes one tap call it twice.
    if (clickCallback) subscriptions.push_back(OnClicked.Add(std::move(clickCallback)));
    SetInputEnabled(isInputEnabled);
}

void GameButton::Init(int buttonValue, bool isPlayers, bool isInputEnabled, Engine::Vector3 position,
                      ClickCallback clickCallback) {
    ChangeValue(buttonValue, isPlayers);
    GetGameObject().GetTransform().SetPosition(position);
    Init(isInputEnabled, std::move(clickCallback));
}

void GameButton::ChangeValue(int newValue, bool isPlayers) {
    buttonValue = newValue;
    if (newValue < 0) {
        if (icon)
            icon->SetSprite(isPlayers ? myConfig->PlayerHiddenSelection : myConfig->OpponentHiddenSelection);
        return;
    }
    if (icon) {
        const auto& values = isPlayers ? myConfig->PlayerValues : myConfig->OpponentValues;
        const auto index = static_cast<std::size_t>(newValue);
        // A value past the end of the list clears the sprite: with three sprites, 2 shows the last
        // and 3 shows none.
        icon->SetSprite(index < values.size() ? values[index] : nullptr);
    } else if (iconText) {
        iconText->SetText(std::to_string(newValue));
    }
}

void GameButton::ChangeTextString(const std::string& value) {
    if (iconText) iconText->SetText(value);
}

bool GameButtonTouchTarget::IsRaycastLocationValid(Engine::Vector2 localPoint) const {
    const auto* button = GetGameObject().GetComponent<GameButton>();
    // A button the game has turned on takes taps from the first frame of its
    // animation in; one neither on nor on screen is hidden.
    return (!button || button->isOn || button->IsLookShown()) &&
           Engine::Image::IsRaycastLocationValid(localPoint);
}

GameButtonTouchTarget* GameButton::AddTouchTarget(Engine::GameObject* go) {
    auto* target = go->AddComponent<GameButtonTouchTarget>();
    target->SetColor(Engine::Color(0, 0, 0, 0));
    target->SetRaycastTarget(true);
    return target;
}

bool GameButton::IsLookShown() const {
    if (!GetGameObject().ActiveInHierarchy()) return false;
    if (!myAnimController) return true;
    const auto& look = myAnimController->GetGameObject();
    if (!look.ActiveInHierarchy()) return false;
    const Engine::Vector3 scale = look.GetTransform().LocalScale();
    // Compared with exactly zero: a look shrunk to 0.01 still counts as shown, while one flattened
    // on a single axis does not.
    return scale.x != 0 && scale.y != 0;
}

void GameButton::ForceScale(Engine::Vector3 scale) {
    if (myAnimController) myAnimController->GetGameObject().GetTransform().SetLocalScale(scale);
}

GameButton::FutureRef<> GameButton::Play(AnimationTriggers trigger) {
    if (!myAnimController) return Tasks::EmptyTween();
    return myAnimController->WaitForAnimationComplete(trigger);
}

GameButton::FutureRef<> GameButton::AnimateOn() {
    if (isOn) return Tasks::EmptyTween();
    // Set before the animation runs, so the touch target accepts taps at once and a second call
    // meanwhile gets an empty task instead of firing the trigger again.
    isOn = true;
    return Play(myConfig->AnimOn);
}

GameButton::FutureRef<> GameButton::AnimateOff() {
    if (!isOn) return Tasks::EmptyTween();
    isOn = false;
    return Play(myConfig->AnimOff);
}

GameButton::FutureRef<> GameButton::EnableOn() {
    return Play(myConfig->ActiveButton);
}
GameButton::FutureRef<> GameButton::EnabledOff() {
    return Play(myConfig->DeactiveButton);
}
GameButton::FutureRef<> GameButton::ChoiceLocked() {
    return Play(myConfig->Pressed);
}
GameButton::FutureRef<> GameButton::EnactChoice() {
    return Play(myConfig->Enact);
}

GameButton::FutureRef<> GameButton::Reconnect(bool enabled, bool animateInIfEnabled) {
    SetInputEnabled(enabled);
    isOn = false;
    if (myAnimController) myAnimController->Reconnect();
    if (enabled && animateInIfEnabled) {
        // Set here and not through AnimateOn, so that taps land while the first step still plays.
        // AnimateOn would then find the flag set and play nothing, which is why the second step
        // calls Play directly.
        isOn = true;
        // The steps can run after the button is gone, so each one tests this reference first.
        Engine::Ref<GameButton> self(this);
        return Tasks::Chain(
            {[self]() -> FutureRef<> { return self ? self->EnableOn() : Tasks::EmptyTween(); },
             [self]() -> FutureRef<> {
                 return self ? self->Play(self->myConfig->AnimOn) : Tasks::EmptyTween();
             }});
    }
    return enabled ? EnableOn() : EnabledOff();
}

void GameButton::OnPointerDown(Engine::PointerEventData&) {
    if (isEnabled) OnClicked.Invoke(*this);
}

}  // namespace Quorvel::Games::Common
