/*
 * Builds the fades, scalings and triggered animations of the match's small display pieces as tasks
 * that the caller can chain. Follow-up work is attached to the tasks through checked references,
 * because a piece may be destroyed while its animation is pending. A missing animation controller
 * or canvas group gives an empty tween, so a chain still goes on.
 */
#include "src/Games/Scene/HudWidgets.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::AnimationBooleans;
using Quorvel::Common::Sequencing::Tasks;

void PrizeAmount::OnCreated() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

FutureRef<> PrizeAmount::AnimateIn(bool isReplay) {
    if (!canvasGroup) return Tasks::EmptyTween();
    auto fade = Tasks::Fade(*canvasGroup, 1, FADE_TIME);
    if (isReplay) {
        Engine::Ref<PrizeAmount> self(this);
        // The replay banner appears only when the label has finished fading in.
        fade->Then([self] {
            if (self) self->EnableReplayBanner();
        });
    }
    return fade;
}

FutureRef<> CentralText::AnimateOn() {
    if (!parentAnimController) return Tasks::EmptyTween();
    return parentAnimController->WaitForAnimationComplete(textOnScreenTrigger);
}

FutureRef<> CentralText::AnimateOff(float delay) {
    Engine::Ref<CentralText> self(this);
    // The off animation is fired only once the wait is over.
    return Tasks::Chain({[delay]() -> FutureRef<> { return Tasks::Wait(delay); },
                         [self]() -> FutureRef<> {
                             // Checked after the wait, since the banner may have gone during the
                             // delay.
                             if (!self || !self->parentAnimController) return Tasks::EmptyTween();
                             return self->parentAnimController->WaitForAnimationComplete(
                                 self->textOffScreenTrigger);
                         }});
}

// Records the object's current scale as the size AnimateInDots grows to. It must run before
// Reconnect or AnimateOutDots shrinks the object, or the small scale would be recorded instead.
void WaitingDots::Init() {
    TurnOffWaiting();
    startingScale = GetGameObject().GetTransform().LocalScale();
}

void WaitingDots::TurnOffWaiting() {
    if (myAnimator) myAnimator->StopLoopAnim(AnimationBooleans::WaitChoice);
    playing = false;
    GetGameObject().SetActive(false);
}

void WaitingDots::PlayWaiting() {
    GetGameObject().SetActive(true);
    if (myAnimator) myAnimator->PlayLoopingAnim(AnimationBooleans::WaitChoice);
    playing = true;
}

FutureRef<> WaitingDots::AnimateInDots() {
    auto tween = Tasks::Scale(GetGameObject().GetTransform(), startingScale, animationTime);
    Engine::Ref<WaitingDots> self(this);
    // The dots are switched on when the tween starts, not when it is built, so they stay hidden
    // while it waits its turn in a chain.
    tween->OnStarted([self] {
        if (self) self->PlayWaiting();
    });
    return tween;
}

FutureRef<> WaitingDots::AnimateOutDots() {
    auto tween = Tasks::Scale(GetGameObject().GetTransform(), minScale, animationTime);
    Engine::Ref<WaitingDots> self(this);
    // Switching off deactivates the object, so it waits until the shrinking is done and can be
    // seen.
    tween->Then([self] {
        if (self) self->TurnOffWaiting();
    });
    return tween;
}

void WaitingDots::Reconnect() {
    // Leaves the dots at the small scale so that the next AnimateInDots grows from there.
    GetGameObject().GetTransform().SetLocalScale(minScale);
    TurnOffWaiting();
}

}  // namespace Quorvel::Games::Common
