/*
 * Runs a countdown on two clocks that Update lowers by the same frame time: normalTimeRemaining
 * drives the bar and the hurry cue, timeRemaining decides the end. SetTimerValues loads both
 * clocks but does not start them; BeginTimer does. When the total runs out, FinishTimer stops the
 * clocks, plays the time-up sound if the round had a pressure phase, and raises the completion
 * callback.
 */
#include "src/Games/Scene/GuiTimer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::SoundManager;
using Quorvel::Common::Sequencing::FutureRef;
using Quorvel::Common::Sequencing::Tasks;

namespace {
constexpr float kMsToSeconds = 0.001f;

double EngineClipLength(const std::string& key) {
    auto clip = Engine::AudioClip::Load(key);
    return clip ? clip->Length() : 0;
}
}  // namespace

// Leaves finishedTimer alone; Init and SetTimerValues clear it themselves.
void GuiTimer::ClearTimes() {
    normalTimeRemaining = 0;
    totalNormalTime = 0;
    timeRemaining = 0;
    timeToPlayHurry = 0;
    timerBarPaused = false;
    countdownWithPressure = false;
    beganPlayHurry = false;
    timerEnabled = false;
}

void GuiTimer::Init() {
    SetInstructions("");
    ClearTimes();
    finishedTimer = false;
}

// The time left excludes the alert, which is added on top. With a total of 10000, 6000 left and an
// alert of 3000, the bar length is 7 s, the bar starts at 6/7 of its width and the countdown ends
// after 9 s.
void GuiTimer::SetTimerValues(int totalTime, int timerAmountMs, int alertTimeMs) {
    const float total = static_cast<float>(totalTime) * kMsToSeconds;
    const float amount = static_cast<float>(timerAmountMs) * kMsToSeconds;
    const float alert = static_cast<float>(alertTimeMs) * kMsToSeconds;
    timerBarPaused = false;
    countdownWithPressure = alertTimeMs > 0;
    normalTimeRemaining = amount;
    // Without a total (the record's PossibleTimer missing or shorter than
    // what is left) the bar's length is the time left now: it starts full
    // and still shrinks to the end of the bar phase.
    totalNormalTime = std::max(total - alert, amount);
    timeRemaining = amount + alert;
    // A fresh countdown: the end of an earlier one must not hold back this one's.
    finishedTimer = false;
    if (alertTimeMs > 0) {
        const double length =
            timerHurrySFX ? (clipLength ? clipLength : EngineClipLength)(*timerHurrySFX) : 0;
        // The threshold is compared with the bar phase's clock: a 3 s clip starts when 2 s of that
        // phase are left. A length of 0 gives -1, which is one second into the pressure phase.
        timeToPlayHurry = static_cast<float>(length) - 1;
        beganPlayHurry = false;
    }
    // With no bar time left the countdown starts directly in the pressure phase, the bar already
    // at rest.
    if (normalTimeRemaining > 0) {
        SetBarScale(BarShare());
    } else {
        PauseMovingBar();
    }
}

float GuiTimer::BarShare() const {
    if (normalTimeRemaining <= 0) return 0;
    if (totalNormalTime <= 0) return 1;  // no bar length to share: time is left, so the bar is full
    return std::clamp(normalTimeRemaining / totalNormalTime, 0.0f, 1.0f);
}

void GuiTimer::SetBarScale(float share) {
    if (normalTimerParent) normalTimerParent->SetLocalScale({share, 1, 1});
}

// Both clocks keep their values. The alert stops too, and Update does not start it again once
// beganPlayHurry is set; BeginAlert turns it back on.
void GuiTimer::PauseTimer(bool hideTimerBar) {
    timerEnabled = false;
    ToggleHurryAnim(false);
    if (hideTimerBar) ToggleTimerBar(false);
}

void GuiTimer::ToggleTimerBar(bool isOn) {
    if (normalTimerParent) normalTimerParent->GetGameObject().SetActive(isOn);
    if (timerBacking) timerBacking->GetGameObject().SetActive(isOn);
}

void GuiTimer::ToggleHurryAnim(bool isOn) {
    if (!parentAnimController) return;
    if (isOn) {
        parentAnimController->PlayLoopingAnim(alertAnim);
    } else {
        parentAnimController->StopLoopAnim(alertAnim);
    }
}

// timerBarPaused makes Update call this once per countdown. Without it the clock would be put back
// to 0 every frame and could never fall to a negative hurry threshold.
void GuiTimer::PauseMovingBar() {
    normalTimeRemaining = 0;
    timerBarPaused = true;
    if (normalTimerParent) normalTimerParent->SetLocalScale(minBarSize);
}

void GuiTimer::PlayHurry() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySingle(timerHurrySFX);
    beganPlayHurry = true;
}

void GuiTimer::PlayTimeUp() {
    if (SoundManager::Instance) {
        // Earlier single sounds, the hurry sound among them, are cut before the time-up sound
        // starts, so the two do not overlap.
        SoundManager::Instance->KillAllSingleSFX();
        SoundManager::Instance->PlaySingle(timerExpiredSFX);
    }
    finishedTimer = true;
}

void GuiTimer::FinishTimer() {
    timeRemaining = 0;
    totalNormalTime = 0;
    timerEnabled = false;
    if (countdownWithPressure) {
        PlayTimeUp();
        ToggleHurryAnim(false);
    } else {
        finishedTimer = true;  // one end report per countdown
    }
    // Raised last, when the timer's own state is settled, so a handler may load and begin a new
    // countdown without this method overwriting it.
    if (raiseTimerComplete) raiseTimerComplete();
}

void GuiTimer::SetInstructions(const std::string& newText) {
    if (myText) myText->SetText(newText);
}

Engine::Vector3 GuiTimer::GetTimerPosition() const {
    return GetGameObject().GetTransform().Position() + timerBarOffset;
}

// isActive flips as soon as the animation is requested, so a second call gets an empty tween
// instead of playing it again.
FutureRef<> GuiTimer::AnimateOn() {
    if (isActive || !parentAnimController) return Tasks::EmptyTween();
    isActive = true;
    return parentAnimController->WaitForAnimationComplete(animOn);
}

FutureRef<> GuiTimer::AnimateOff() {
    if (!isActive || !parentAnimController) return Tasks::EmptyTween();
    isActive = false;
    return parentAnimController->WaitForAnimationComplete(animOff);
}

void GuiTimer::Reconnect() {
    if (parentAnimController) {
        parentAnimController->Reconnect();
        parentAnimController->GetGameObject().GetTransform().SetLocalScale({0, 0, 0});
    }
    SetInstructions("");
    ClearTimes();
    if (normalTimerParent) normalTimerParent->SetLocalScale(maxBarSize);
}

void GuiTimer::Update() {
    if (!timerEnabled) return;
    const float delta = static_cast<float>(Engine::Time::DeltaTime());
    timeRemaining -= delta;
    normalTimeRemaining -= delta;
    if (!timerBarPaused) {
        if (normalTimeRemaining < 0) {
            PauseMovingBar();
        } else {
            SetBarScale(BarShare());
        }
    }
    // Tested after the bar step, because PauseMovingBar may just have set normalTimeRemaining to
    // 0. beganPlayHurry keeps the sound to one start per countdown.
    if (countdownWithPressure && normalTimeRemaining <= timeToPlayHurry && !beganPlayHurry) {
        PlayHurry();
        ToggleHurryAnim(true);
    }
    // FinishTimer leaves timeRemaining at 0, so a later BeginTimer without new values would drop
    // below zero again; finishedTimer prevents a second report.
    if (timeRemaining < 0 && !finishedTimer) FinishTimer();
}

}  // namespace Quorvel::Games::Common
