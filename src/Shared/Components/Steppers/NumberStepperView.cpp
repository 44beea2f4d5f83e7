/*
 * Builds the drum and its two buttons and joins them to one NumberStepper. Button taps and drum
 * gestures both end in StepButton::Click, so they obey the same interactive flags. The stepper
 * changes those flags, and Sync carries them to the drawn buttons each frame. Init has to follow
 * Create to supply the validator and the range.
 */
#include "src/Shared/Components/Steppers/NumberStepperView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Components/Buttons/ButtonParts.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Steppers/ObjectWheelView.h"

namespace Quorvel::Common::Components {

NumberStepperView* NumberStepperView::Create(Engine::GameObject* parent, Engine::Vector2 size) {
    auto* go = ButtonParts::Box(parent, "Number Stepper", size);
    // For a height of 200 the buttons are 36 tall and the gaps 4, which leaves 120 for the drum.
    const float buttonHeight = size.y * 0.18f;
    const float gap = size.y * 0.02f;
    const float drumHeight = size.y - 2 * (buttonHeight + gap);
    auto* drum = ObjectWheelView::Create(go, {size.x, drumHeight});

    auto* self = go->AddComponent<NumberStepperView>();
    self->drum_ = drum;
    const Engine::Color32 colour{8, 150, 200, 255};
    self->increment_.emplace(go, "Increment", "+", Engine::Vector2{size.x, buttonHeight}, colour,
                             self->incrementState_);
    self->decrement_.emplace(go, "Decrement", "-", Engine::Vector2{size.x, buttonHeight}, colour,
                             self->decrementState_);
    // Distance from the centre of the view to the centre of a button: 60 + 4 + 18 = 82 for a
    // height of 200, so the button's outer edge lies at 100, the edge of the view.
    const float offset = drumHeight / 2 + gap + buttonHeight / 2;
    self->increment_->Button()->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {0, offset});
    self->decrement_->Button()->GetGameObject().GetTransformAs<Engine::RectTransform>()->SetAnchoredPosition(
        {0, -offset});
    // The stepper keeps references to the wheel and both states, so the drum has to exist by now.
    self->stepper_ =
        std::make_unique<NumberStepper>(drum->Wheel(), self->decrementState_, self->incrementState_);
    self->drumStep_ = drum->OnStep.Add(
        [self](int direction) { (direction > 0 ? self->incrementState_ : self->decrementState_).Click(); });
    return self;
}

void NumberStepperView::Init(std::function<bool(int)> onValidate, int numSteps, int startingIndex,
                             std::function<std::string(int)> formatter) {
    stepper_->Init(std::move(onValidate), numSteps, startingIndex, std::move(formatter));
    // The stepper leaves its buttons as they were; a fresh view shows its
    // limits from the start instead of offering a press that does nothing.
    decrementState_.Interactive = stepper_->Validate(startingIndex - 1);
    // With five steps and a start at 4, index 5 is out of range and the increment button starts
    // off.
    incrementState_.Interactive = stepper_->Validate(startingIndex + 1);
    Sync();
}

void NumberStepperView::LateUpdate() {
    Sync();
}

void NumberStepperView::Sync() {
    if (decrement_) decrement_->Sync();
    if (increment_) increment_->Sync();
}

// Drops the drum's handler, which holds a bare pointer to this view, and then the bindings. Sync
// finds the optionals empty afterwards and does nothing.
void NumberStepperView::OnDestroy() {
    drumStep_.Reset();
    increment_.reset();
    decrement_.reset();
}

}  // namespace Quorvel::Common::Components
