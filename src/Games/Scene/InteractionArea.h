#pragma once
// InteractionArea: a tappable area of a game's board that stands for one
// answer of a round (ButtonValue()). A pointer-down while its input flag is
// on raises OnClicked with the area; PressedAction raises it whatever the
// flag (a mini-game's programmatic press). The area holds no round logic:
// the match engine, subscribed through Init, decides whether a tap counts.
//
// Init remembers the area's scale and colour; AnimateOn brings both back,
// so an area that ShowSelectionVisual swelled and faded returns as it was.
// While rotating, the area turns about the screen axis every frame by the
// frame's (scaled) time times the asset's rotation speed.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "src/Games/Shared/IInteractionHandler.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

// The look of a game's areas: timings in seconds, eases, the rotation speed
// in degrees per second and the scale of a chosen area.
struct InteractionAreaSO {
    using EaseType = Quorvel::Common::Utils::EaseType;
    float AnimInOutTime = 0;
    EaseType AnimOnEase = EaseType::Linear;
    EaseType AnimOffEase = EaseType::Linear;
    float RotationSpeed = 5;
    float SelectAnimationTime = 0;
    EaseType SelectionEase = EaseType::Linear;
    Engine::Vector3 SelectionScale{2, 2, 2};
};

class InteractionArea : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public IInteractionHandler {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using ClickCallback = std::function<void(InteractionArea&)>;

    // The area's picture (any graphic: a sprite image or a drawn shape).
    Engine::Ref<Engine::Graphic> myImage;
    std::shared_ptr<const InteractionAreaSO> sharedData = std::make_shared<const InteractionAreaSO>();
    bool isEnabled = true;
    bool isRotating = false;
    Engine::Event<InteractionArea&> OnClicked;
    Engine::Vector3 originalScale{1, 1, 1};
    Engine::Color originalColor = Engine::Color::White();
    Engine::Color noAlphaColor = Engine::Color::White().WithAlpha(0);
    int buttonValue = 0;
    int ButtonValue() const override { return buttonValue; }

    void Init(bool isInputEnabled, Engine::Vector3 position, ClickCallback clickCallback, int value);
    void SetEnabled(bool enabled) { GetGameObject().SetActive(enabled); }
    void SetInputEnabled(bool enabled) { isEnabled = enabled; }
    bool IsButtonEnabled() const { return isEnabled; }
    void TogggleRotation(bool enabled) { isRotating = enabled; }
    FutureRef<> AnimateOn(Engine::Vector3 position);
    FutureRef<> AnimateOff();
    void RemoveFromScreen();
    FutureRef<> ShowSelectionVisual();
    void OnPointerDown(Engine::PointerEventData& e) override;
    void PressedAction() { OnClicked.Invoke(*this); }

protected:
    void Update() override;

private:
    // Subscriptions made by Init live as long as the area.
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Quorvel::Games::Common
