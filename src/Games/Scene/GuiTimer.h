#pragma once
// GuiTimer: the round countdown of every mini-game: an instructions line and
// a bar that shrinks while the player may choose, then (when the round has
// one) a pressure phase with a hurry sound and a looping alert, then the
// time-up sound and the end report.
//
// Phases: the bar phase (normalTimeRemaining > 0, the bar shrinks); the
// pressure phase (countdownWithPressure: the bar rests at minBarSize, the
// hurry sound and the alert play); finished (stopped, the end reported).
// PauseTimer freezes any phase and BeginTimer resumes it. Times are set in
// milliseconds and kept in seconds.
//
// Every SetTimerValues starts a fresh countdown: it clears finishedTimer
// whatever the round's pressure phase, so a round without pressure after
// one with it still reports its end. The bar's share is clamped to 0..1; a
// round whose total is missing (or shorter than the time left) measures the
// bar against the time left when the values were set, so it still shrinks.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

class GuiTimer : public Engine::Component {
public:
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    using AnimationBooleans = Quorvel::Common::AnimationBooleans;

    float normalTimeRemaining = 0;
    bool timerBarPaused = false;
    float totalNormalTime = 0;
    float timeRemaining = 0;
    bool finishedTimer = false;
    float timeToPlayHurry = 0;
    bool beganPlayHurry = false;
    bool timerEnabled = false;
    bool countdownWithPressure = false;
    bool isActive = false;
    Engine::Ref<Engine::Text> myText;
    Engine::Ref<Engine::Transform> normalTimerParent;
    Engine::Ref<Engine::Transform> timerBacking;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> parentAnimController;
    AnimationTriggers animOn = AnimationTriggers::AnimateIn;
    AnimationTriggers animOff = AnimationTriggers::AnimateOut;
    AnimationBooleans alertAnim = AnimationBooleans::WaitChoice;
    std::optional<std::string> timerHurrySFX;
    std::optional<std::string> timerExpiredSFX;
    Engine::Vector3 maxBarSize{1, 1, 1};
    Engine::Vector3 minBarSize{0, 1, 1};
    Engine::Vector3 timerBarOffset{0, -0.18f, 0};

    // Raises the match's TimerComplete event; the scene connects it to the
    // game event bus.
    std::function<void()> raiseTimerComplete;
    // Seconds of a sound clip (0 when it cannot be read); the engine's clip
    // store by default.
    std::function<double(const std::string&)> clipLength;

    void Init();
    void SetTimerValues(int totalTime, int timerAmountMs, int alertTimeMs);
    void BeginTimer() { timerEnabled = true; }
    void PauseTimer(bool hideTimerBar);
    void ToggleTimerBar(bool isOn);
    void ToggleHurryAnim(bool isOn);
    void BeginAlert() { ToggleHurryAnim(true); }
    void PauseMovingBar();
    void PlayHurry();
    void PlayTimeUp();
    void FinishTimer();
    void SetInstructions(const std::string& newText);
    Engine::Vector3 GetTimerPosition() const;
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    Quorvel::Common::Sequencing::FutureRef<> AnimateOn();
    Quorvel::Common::Sequencing::FutureRef<> AnimateOff();
    void Reconnect();

    // The bar's x scale for the current times.
    float BarShare() const;

protected:
    void Update() override;

private:
    void SetBarScale(float share);
    void ClearTimes();
};

}  // namespace Quorvel::Games::Common
