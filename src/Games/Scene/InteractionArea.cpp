/*
 * Places a tappable board area, animates it and passes its taps on to subscribers. Init comes
 * first, because it captures the scale and colours the animations rely on. The animations return
 * futures for the caller to chain, and they also switch the object: on when AnimateOn starts, off
 * when AnimateOff ends. Timings and eases are read from sharedData, which must not be null.
 */
#include "src/Games/Scene/InteractionArea.h"

#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::Tasks;

// Meant to run once per area, at its normal scale and colour. A second call would add another
// click subscription, and after AnimateOff it would record a scale of 0 as the original.
void InteractionArea::Init(bool isInputEnabled, Engine::Vector3 position, ClickCallback clickCallback,
                           int value) {
    auto& transform = GetGameObject().GetTransform();
    transform.SetPosition(position);
    originalScale = transform.LocalScale();
    if (myImage) originalColor = myImage->GetColor();
    noAlphaColor = originalColor.WithAlpha(0);
    buttonValue = value;
    if (clickCallback) subscriptions.push_back(OnClicked.Add(std::move(clickCallback)));
    SetInputEnabled(isInputEnabled);
    TogggleRotation(false);
}

InteractionArea::FutureRef<> InteractionArea::AnimateOn(Engine::Vector3 position) {
    auto tween = Tasks::Scale(GetGameObject().GetTransform(), originalScale, sharedData->AnimInOutTime);
    tween->SetEase(sharedData->AnimOnEase);
    Engine::Ref<InteractionArea> self(this);
    // The starting state is applied when the tween starts, not when it is created, so an AnimateOn
    // queued behind other steps leaves the area alone until its turn. Scale 0 is set before
    // enabling, which avoids a flash at full size.
    tween->OnStarted([self, position] {
        if (!self) return;
        auto& transform = self->GetGameObject().GetTransform();
        transform.SetPosition(position);
        transform.SetLocalScale({0, 0, 0});
        if (self->myImage) self->myImage->SetColor(self->originalColor);
        self->SetEnabled(true);
    });
    return tween;
}

InteractionArea::FutureRef<> InteractionArea::AnimateOff() {
    auto tween = Tasks::Scale(GetGameObject().GetTransform(), {0, 0, 0}, sharedData->AnimInOutTime);
    tween->SetEase(sharedData->AnimOffEase);
    Engine::Ref<InteractionArea> self(this);
    tween->Then([self] {
        if (self) self->SetEnabled(false);
    });
    return tween;
}

void InteractionArea::RemoveFromScreen() {
    GetGameObject().GetTransform().SetLocalScale({0, 0, 0});
    SetEnabled(false);
}

InteractionArea::FutureRef<> InteractionArea::ShowSelectionVisual() {
    const float time = sharedData->SelectAnimationTime;
    auto swell = Tasks::Scale(GetGameObject().GetTransform(), sharedData->SelectionScale, time);
    swell->SetEase(sharedData->SelectionEase);
    auto sequence = Tasks::Sequence();
    sequence->Append(swell);
    if (myImage) {
        // The fade shares the swell's time and ease and is inserted, not appended, so that both
        // play together. Its target keeps the original colour and changes just the alpha.
        auto fade = Tasks::ColorTo(*myImage, noAlphaColor, time);
        fade->SetEase(sharedData->SelectionEase);
        sequence->Insert(fade);
    }
    return sequence;
}

void InteractionArea::OnPointerDown(Engine::PointerEventData&) {
    if (isEnabled) OnClicked.Invoke(*this);
}

void InteractionArea::Update() {
    if (!isRotating) return;
    auto& transform = GetGameObject().GetTransform();
    // Scaling by the frame time keeps the speed independent of the frame rate: at 5 degrees per
    // second, a frame of 0.02 s turns the area by 0.1 degrees.
    transform.SetLocalRotation(transform.LocalRotation() +
                               static_cast<float>(Engine::Time::DeltaTime()) * sharedData->RotationSpeed);
}

}  // namespace Quorvel::Games::Common
