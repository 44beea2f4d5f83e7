#pragma once
// GameButton: a tappable game piece that stands for one answer of a round
// (ButtonValue(); a negative value is a hidden choice). A pointer-down while
// its input flag is on raises OnClicked with the button; PressedAction
// raises it whatever the flag (a mini-game's programmatic press). It shows
// its value as a sprite from GameButtonSO, or as a number on iconText.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Games/Shared/IInteractionHandler.h"
#include "src/Shared/Sequencing/AnimationBooleans.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

struct GameButtonSO {
    using AnimationTriggers = Quorvel::Common::AnimationTriggers;
    using AnimationBooleans = Quorvel::Common::AnimationBooleans;
    std::shared_ptr<Engine::Sprite> PlayerHiddenSelection;
    std::vector<std::shared_ptr<Engine::Sprite>> PlayerValues;
    std::shared_ptr<Engine::Sprite> OpponentHiddenSelection;
    std::vector<std::shared_ptr<Engine::Sprite>> OpponentValues;
    AnimationTriggers AnimOn = AnimationTriggers::AnimateIn;
    AnimationTriggers AnimOff = AnimationTriggers::AnimateOut;
    AnimationTriggers Pressed = AnimationTriggers::Pressed;
    AnimationTriggers PreEnact = AnimationTriggers::PreEnact;
    AnimationTriggers Enact = AnimationTriggers::Enact;
    AnimationTriggers ActiveButton = AnimationTriggers::Activate;
    AnimationTriggers DeactiveButton = AnimationTriggers::Deactivate;
    AnimationBooleans ButtonWaitingForChoice = AnimationBooleans::WaitChoice;
    AnimationBooleans ButtonWaitingForReveal = AnimationBooleans::WaitReveal;
};

// The still touch target of a button whose look animates inside it (a
// transparent fill on the button's own object). It takes a tap only while
// the button is on (animated on by the game) or its look is on screen: a
// button hidden in a phase (off, its look scaled to nothing) never catches
// the taps meant for what lies below it.
class GameButtonTouchTarget : public Engine::Image {
public:
    bool IsRaycastLocationValid(Engine::Vector2 localPoint) const override;
};

class GameButton : public Engine::Component, public Engine::IPointerDownHandler, public IInteractionHandler {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using ClickCallback = std::function<void(GameButton&)>;

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> iconText;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimController;
    std::shared_ptr<const GameButtonSO> myConfig = std::make_shared<const GameButtonSO>();
    bool isEnabled = true;
    bool isOn = false;
    Engine::Event<GameButton&> OnClicked;
    // The answer the button stands for; a negative value is a hidden choice.
    int buttonValue = 0;
    int ButtonValue() const override { return buttonValue; }

    void Init(bool isInputEnabled, ClickCallback clickCallback);
    void Init(int buttonValue, bool isPlayers, bool isInputEnabled, Engine::Vector3 position,
              ClickCallback clickCallback);
    void ChangeValue(int newValue, bool isPlayers);
    void ChangeTextString(const std::string& value);
    void SetEnabled(bool enabled) { GetGameObject().SetActive(enabled); }
    void SetInputEnabled(bool enabled) { isEnabled = enabled; }
    bool IsButtonEnabled() const { return isEnabled; }
    void ForceScale(Engine::Vector3 scale);
    // Whether the button's look is on screen: active, and its animated part
    // (when it has one) not scaled to nothing.
    bool IsLookShown() const;
    // Gives `go` (the button's object) its still, transparent touch target.
    static GameButtonTouchTarget* AddTouchTarget(Engine::GameObject* go);
    FutureRef<> AnimateOn();
    FutureRef<> AnimateOff();
    FutureRef<> EnableOn();
    FutureRef<> EnabledOff();
    FutureRef<> ChoiceLocked();
    FutureRef<> EnactChoice();
    FutureRef<> Reconnect(bool enabled, bool animateInIfEnabled);
    void OnPointerDown(Engine::PointerEventData& e) override;
    void PressedAction() { OnClicked.Invoke(*this); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    FutureRef<> Play(Quorvel::Common::AnimationTriggers trigger);
    // Subscriptions made by Init live as long as the button.
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Quorvel::Games::Common
