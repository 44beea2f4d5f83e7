#pragma once
// The small display pieces of a match's screen that hold no rules of their
// own: the prize label, the reference points off the screen, the centre
// banners and the waiting dots. Each animation returns a task so callers can
// chain and await it; each Reconnect snaps its piece back without animation.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Components/SimpleAnimationBehaviors.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

template <typename T = Quorvel::Common::Sequencing::Future>
using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

// The HUD label of the match's prize; a banner marks a replay.
class PrizeAmount : public Engine::Component {
public:
    static constexpr float FADE_TIME = 0.35f;
    Engine::Ref<Engine::Text> prizeText;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::GameObject> replayBanner;

    void SetText(const std::string& text) {
        if (prizeText) prizeText->SetText(text);
    }
    FutureRef<> AnimateIn(bool isReplay);
    void EnableReplayBanner() {
        if (replayBanner) replayBanner->SetActive(true);
    }
    // Once its parts are set: the label starts invisible.
    void OnCreated();

protected:
    bool WantsUpdate() const override { return false; }
};

// Reference points the games place things at, off the screen and at its centre.
class OffScreenPoints : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> TopSideOffScreenPoint;
    Engine::Ref<Engine::Transform> BottomOffScreenPoint;
    Engine::Ref<Engine::Transform> LeftOffScreenPoint;
    Engine::Ref<Engine::Transform> RightOffscreenPoint;
    Engine::Ref<Engine::Transform> CenterScreenPoint;

protected:
    bool WantsUpdate() const override { return false; }
};

// A centre banner ("Round 2", "You win!").
class CentralText : public Engine::Component {
public:
    Engine::Ref<Engine::Text> myText;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> parentAnimController;
    Quorvel::Common::AnimationTriggers textOnScreenTrigger = Quorvel::Common::AnimationTriggers::AnimateIn;
    Quorvel::Common::AnimationTriggers textOffScreenTrigger = Quorvel::Common::AnimationTriggers::AnimateOut;

    Engine::Text* Text() const { return myText.Get(); }
    void SetText(const std::string& newText) {
        if (myText) myText->SetText(newText);
    }
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    FutureRef<> AnimateOn();
    // Waits `delay` seconds, then plays the off animation.
    FutureRef<> AnimateOff(float delay);
    void Reconnect() {
        if (parentAnimController) parentAnimController->Reconnect();
    }

protected:
    bool WantsUpdate() const override { return false; }
};

// The dots that throb while the match waits for the other side.
class WaitingDots : public Engine::Component {
public:
    float animationTime = 1;
    Engine::Vector3 startingScale{0, 0, 0};
    Engine::Vector3 minScale{0, 0, 0};
    // The looping throb (the engine animator's "WaitChoice" flag).
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimator;

    void Init();
    void TurnOffWaiting();
    void PlayWaiting();
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    FutureRef<> AnimateInDots();
    FutureRef<> AnimateOutDots();
    void Reconnect();
    bool IsPlaying() const { return playing; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    bool playing = false;
};

// The round's win and loss backgrounds, shown and hidden by the match.
class RoundBackground : public Engine::Component {
public:
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> WinBackground;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> LossBackground;

protected:
    bool WantsUpdate() const override { return false; }
};

// The cabinet picture framing the game; its image takes the game's cabinet sprite.
class CabinetArt : public Engine::Component {
public:
    Engine::Ref<Quorvel::Common::Components::SimpleAnimationBehaviors> AnimationBehaviors;
    Engine::Ref<Engine::Image> Image;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Common
