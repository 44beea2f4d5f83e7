#pragma once
// NumberStepperView: draws a NumberStepper: an increment button above an
// object-wheel drum and a decrement button below it. It owns the stepper
// and its two button states; a tap on a drawn button, or a tap or drag on
// the drum, presses the matching button state, so every step goes through
// the stepper's own rules. Each frame the drawn buttons follow their states:
// a button whose next index may not be chosen is off.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "src/Shared/Components/StepButton.h"
#include "src/Shared/Components/Steppers/NumberStepper.h"
#include "src/Shared/Components/Steppers/StepButtonBinding.h"

namespace Quorvel::Common::Components {

class ImageLabelButton;
class ObjectWheelView;

class NumberStepperView : public Engine::Component {
public:
    // Builds a stepper `width` across and `height` tall under `parent`.
    static NumberStepperView* Create(Engine::GameObject* parent, Engine::Vector2 size);

    NumberStepper& Stepper() { return *stepper_; }
    ObjectWheelView& Drum() { return *drum_; }
    ImageLabelButton& IncrementButton() { return *increment_->Button(); }
    ImageLabelButton& DecrementButton() { return *decrement_->Button(); }

    // The stepper's Init; the buttons then show at once which way a step
    // can go.
    void Init(std::function<bool(int)> onValidate, int numSteps, int startingIndex,
              std::function<std::string(int)> formatter = nullptr);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Sync();

    StepButton decrementState_, incrementState_;
    std::unique_ptr<NumberStepper> stepper_;
    std::optional<StepButtonBinding> decrement_, increment_;
    ObjectWheelView* drum_ = nullptr;
    Engine::Subscription drumStep_;
};

}  // namespace Quorvel::Common::Components
