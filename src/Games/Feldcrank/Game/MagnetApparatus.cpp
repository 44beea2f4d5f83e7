/*
 * Runs one magnet on screen: it makes the charge buttons, slides the body, plays animator triggers
 * and sizes the fill mask. Init has to run first, since it makes the buttons that the state
 * methods walk and records the full mask height that ChargeMagnet scales by. Methods that animate
 * hand tasks back to the caller, and give an empty one when the part they move is absent.
 * ChoiceLocked and UnchargeMagnet share a flag that keeps the lock animation from playing twice
 * for one charge.
 */
#include "src/Games/Feldcrank/Game/MagnetApparatus.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Games::MagnetGame {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

// The slides move the object that carries the animator, which MagnetGameArt makes a child, so the
// magnet's root keeps its place. Null without an animator.
Engine::Transform* MagnetApparatus::Body() const {
    return myAnimatorController ? &myAnimatorController->GetGameObject().GetTransform() : nullptr;
}

void MagnetApparatus::Init(GameButton::ClickCallback onButtonPressed) {
    if (numberOfButtons < 2)
        throw Quorvel::Common::QuorvelException("A magnet needs at least two charge buttons; " +
                                                GetGameObject().Name() + " has " +
                                                std::to_string(numberOfButtons) + ".");
    if (!beginButtonPos || !endButtonPos || !buttonsParent)
        throw Quorvel::Common::QuorvelException(GetGameObject().Name() + " has no place for its buttons.");
    if (auto* body = Body()) body->SetLocalPosition(StartPosition);
    // The full height has to be read before the next line empties the mask, because ChargeMagnet
    // scales its fill to it.
    maxMaskHeight = MaskHeight();
    SetMaskHeight(0);
    if (!buttons.empty()) return;  // the buttons are made once
    const float beginX = beginButtonPos->Position().x;
    const float endX = endButtonPos->Position().x;
    const float y = beginButtonPos->Position().y;
    auto* parent = &buttonsParent->GetGameObject();
    for (int i = 0; i < numberOfButtons; ++i) {
        Engine::GameObject* go = Engine::Templates::Instantiate(buttonTemplate, parent);
        auto* button = go ? go->GetComponent<GameButton>() : nullptr;
        if (!button)
            throw Quorvel::Common::QuorvelException("Button template " + buttonTemplate +
                                                    " has no GameButton.");
        // Seven buttons make six gaps: from x 0 to x 600 the step is 100, so i = 3 lands on 300
        // and the last on 600.
        const float x =
            beginX + (endX - beginX) / static_cast<float>(numberOfButtons - 1) * static_cast<float>(i);
        button->Init(i + 1, isPlayers, true, {x, y, 0},
                     isPlayers ? onButtonPressed : GameButton::ClickCallback{});
        buttons.push_back(button);
    }
}

void MagnetApparatus::ShowSpent(GameButton& button, bool spent) {
    if (!button.myAnimController) return;
    if (auto* look = button.myAnimController->GetGameObject().GetComponent<Engine::CanvasGroup>())
        look->SetAlpha(spent ? 0.3f : 1.0f);
}

// Sets each button whether or not its state changed, and puts the body straight at its on-screen
// place, with no task to await.
void MagnetApparatus::Reconnect(const std::vector<int>& buttonsToEnable) {
    for (auto& b : buttons) {
        if (!b) continue;
        const bool on = std::find(buttonsToEnable.begin(), buttonsToEnable.end(), b->ButtonValue()) !=
                        buttonsToEnable.end();
        b->Reconnect(on, true);
        ShowSpent(*b, !on);
    }
    SetMaskHeight(0);
    if (auto* body = Body()) body->SetLocalPosition({0, 0, 0});
    if (myAnimatorController) myAnimatorController->Reconnect();
}

// Ignores the present state, so a button that is already off gives a task too. Input and look
// change at once, before the returned tasks have run.
std::vector<MagnetApparatus::FutureRef<>> MagnetApparatus::DisableAllButtons() {
    std::vector<FutureRef<>> out;
    for (auto& b : buttons) {
        if (!b) continue;
        out.push_back(b->EnabledOff());
        b->SetInputEnabled(false);
        ShowSpent(*b, true);
    }
    return out;
}

std::vector<MagnetApparatus::FutureRef<>> MagnetApparatus::ChangeButtonStates(
    const std::vector<int>& buttonsToEnable) {
    std::vector<FutureRef<>> out;
    for (auto& b : buttons) {
        if (!b) continue;
        const bool wanted = std::find(buttonsToEnable.begin(), buttonsToEnable.end(), b->ButtonValue()) !=
                            buttonsToEnable.end();
        // With 1 to 7 on and {1, 2, 4} wanted, 3, 5, 6 and 7 go off and four tasks come back.
        if (wanted == b->IsButtonEnabled()) continue;
        out.push_back(wanted ? b->EnableOn() : b->EnabledOff());
        b->SetInputEnabled(wanted);
        ShowSpent(*b, !wanted);
    }
    return out;
}

MagnetApparatus::GameButton* MagnetApparatus::GetButton(int value) const {
    for (auto& b : buttons)
        if (b && b->ButtonValue() == value) return b.Get();
    return nullptr;
}

// Picks uniform random points in world space with z at 0. The corners are read anew on each call,
// so a moved area counts; without an area, or for a number below 1, the list is empty.
std::vector<Engine::Vector3> MagnetApparatus::ChoosePointsOnMagnet(int number) {
    std::vector<Engine::Vector3> points;
    if (number <= 0 || !spawnArea) return points;
    Engine::Vector3 corners[4];
    spawnArea->GetWorldCorners(corners);
    // Two opposite corners span the upright rectangle: with x from 100 to 300, a draw of 0.25
    // gives 150.
    lowerLeftCorner = corners[0];
    upperRightCorner = corners[2];
    std::uniform_real_distribution<float> unit(0, 1);
    points.reserve(static_cast<std::size_t>(number));
    for (int i = 0; i < number; ++i) {
        const float x = lowerLeftCorner.x + (upperRightCorner.x - lowerLeftCorner.x) * unit(random);
        const float y = lowerLeftCorner.y + (upperRightCorner.y - lowerLeftCorner.y) * unit(random);
        points.push_back({x, y, 0});
    }
    return points;
}

MagnetApparatus::FutureRef<> MagnetApparatus::AnimateOn() {
    auto* body = Body();
    if (!body) return Tasks::EmptyTween();
    auto move = Tasks::MoveToLocal(*body, {0, 0, 0}, moveTime);
    move->SetEase(EaseType::QuadEaseInOut);
    return move;
}

MagnetApparatus::FutureRef<> MagnetApparatus::AnimateOff() {
    auto* body = Body();
    if (!body) return Tasks::EmptyTween();
    auto move = Tasks::MoveToLocal(*body, StartPosition, moveTime);
    move->SetEase(EaseType::QuadEaseInOut);
    return move;
}

MagnetApparatus::FutureRef<> MagnetApparatus::Play(AnimationTriggers trigger) {
    if (!myAnimatorController) return Tasks::EmptyTween();
    return myAnimatorController->WaitForAnimationComplete(trigger);
}

// A round can ask for the lock more than once; the first call plays it and later ones get an empty
// task until UnchargeMagnet clears the flag.
MagnetApparatus::FutureRef<> MagnetApparatus::ChoiceLocked() {
    if (hasChoiceLocked) return Tasks::EmptyTween();
    hasChoiceLocked = true;
    return Play(choiceLocked);
}

MagnetApparatus::FutureRef<> MagnetApparatus::ShakeMagnet() {
    return Play(preEnact);
}
MagnetApparatus::FutureRef<> MagnetApparatus::MagnetReveal() {
    return Play(enact);
}
MagnetApparatus::FutureRef<> MagnetApparatus::TogglePanelGlow() {
    return Play(activate);
}

void MagnetApparatus::WaitingRevealIdle(bool isOn) {
    if (!myAnimatorController) return;
    if (isOn) {
        myAnimatorController->PlayLoopingAnim(pressedIdle);
    } else {
        myAnimatorController->StopLoopAnim(pressedIdle);
    }
}

float MagnetApparatus::ChargeHeight(float maxHeight, int charge, int buttonCount) {
    if (buttonCount <= 0) return 0;
    // Multiplied first, so that a whole result (3 of 7 at 140 is 60) stays whole.
    const double target = std::floor(static_cast<double>(maxHeight) * charge / buttonCount);
    // At a height of 150, 3 of 7 is 64.28 and gives 64. A result of 0 or less gets 2 percent
    // instead, here 3, so that a sliver still shows.
    if (target > 0) return static_cast<float>(target);
    return static_cast<float>(std::trunc(static_cast<double>(maxHeight) * 0.02));
}

MagnetApparatus::FutureRef<> MagnetApparatus::ChargeMagnet(int charge) {
    if (!maskTransform) return Tasks::EmptyTween();
    const float target = ChargeHeight(maxMaskHeight, charge, numberOfButtons);
    auto fill = Tasks::Resize(*maskTransform, {maskTransform->SizeDelta().x, target}, timeToChargeTick);
    fill->SetEase(EaseType::QuadEaseOut);
    return fill;
}

MagnetApparatus::FutureRef<> MagnetApparatus::UnchargeMagnet() {
    // Cleared when the task is made, not when the mask has drained, and without a mask too, so the
    // next lock can play.
    hasChoiceLocked = false;
    if (!maskTransform) return Tasks::EmptyTween();
    return Tasks::Resize(*maskTransform, {maskTransform->SizeDelta().x, 0}, unchargeTime);
}

void MagnetApparatus::SetMaskHeight(float height) {
    if (maskTransform) maskTransform->SetSizeDelta({maskTransform->SizeDelta().x, height});
}

}  // namespace Quorvel::Games::MagnetGame
