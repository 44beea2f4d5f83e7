/*
 * Turns button presses into index changes. A press reaches OnDecrement or OnIncrement, which asks
 * Validate about the neighbouring index, stores it, tells the listeners, moves the wheel and then
 * sets the buttons for the next step.
 */
#include "src/Shared/Components/Steppers/NumberStepper.h"

#include <algorithm>

namespace Quorvel::Common::Components {

NumberStepper::NumberStepper(ObjectWheel& prizeWheel, StepButton& decrementButton,
                             StepButton& incrementButton)
    : prizeWheel_(prizeWheel), decrementButton_(decrementButton), incrementButton_(incrementButton) {
    decrement_ = decrementButton_.OnClick.Add([this] { OnDecrement(); });
    increment_ = incrementButton_.OnClick.Add([this] { OnIncrement(); });
}

void NumberStepper::Init(std::function<bool(int)> onValidate, int numSteps, int startingIndex,
                         std::function<std::string(int)> formatter) {
    onValidate_ = onValidate ? std::move(onValidate) : [](int) { return false; };
    formatter_ = formatter ? std::move(formatter) : [](int i) { return std::to_string(i); };
    numSteps_ = numSteps;
    index_ = startingIndex;
    // The wheel calls both functions during Initialize, so the formatter, validator, step count
    // and index must be stored before this.
    prizeWheel_.Initialize(
        startingIndex, [this](ObjectWheel::Element& e, int i) { e.label = formatter_(i); },
        [this](int i) { return ValidateAndCheckVisibility(i); });
}

bool NumberStepper::Validate(int index) const {
    if (index < 0 || index >= numSteps_) return false;
    return onValidate_(index);
}

void NumberStepper::OnDecrement() {
    if (!Validate(index_ - 1)) return;
    // Stored before the wheel moves, because the wheel's visibility check compares against index_.
    // Listeners also read the new index through Value().
    index_ = std::max(0, index_ - 1);
    OnValueChange.Invoke(index_);
    // Going from 3 to 2, the label for 2 rises from slot 1 into the middle slot 2.
    prizeWheel_.MoveUp(index_);
    decrementButton_.Interactive = Validate(index_ - 1);
    incrementButton_.Interactive = true;
}

void NumberStepper::OnIncrement() {
    if (!Validate(index_ + 1)) return;
    index_ = std::min(index_ + 1, numSteps_ - 1);
    OnValueChange.Invoke(index_);
    prizeWheel_.MoveDown(index_);
    incrementButton_.Interactive = Validate(index_ + 1);
    decrementButton_.Interactive = true;
}

}  // namespace Quorvel::Common::Components
