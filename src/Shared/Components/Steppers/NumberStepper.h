#pragma once
// NumberStepper: picks an index from 0 to numSteps - 1 with a decrement and
// an increment button, shown on an ObjectWheel. An index may be chosen only
// inside 0..numSteps-1 and when the validator accepts it; a button is
// interactive exactly while its next index may be chosen.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "src/Shared/Components/StepButton.h"
#include "src/Shared/Components/Steppers/ObjectWheel.h"

namespace Quorvel::Common::Components {

class NumberStepper {
public:
    // The wheel and the buttons outlive the stepper.
    NumberStepper(ObjectWheel& prizeWheel, StepButton& decrementButton, StepButton& incrementButton);

    Engine::Event<int> OnValueChange;

    void Init(std::function<bool(int)> onValidate, int numSteps, int startingIndex,
              std::function<std::string(int)> formatter = nullptr);
    int Value() const { return index_; }
    bool Validate(int index) const;
    // Values above the current one are always drawn; those below only when
    // they may be chosen.
    bool ValidateAndCheckVisibility(int index) const { return Validate(index) || index > index_; }

    void OnDecrement();
    void OnIncrement();

private:
    ObjectWheel& prizeWheel_;
    StepButton& decrementButton_;
    StepButton& incrementButton_;
    Engine::Subscription decrement_, increment_;
    std::function<bool(int)> onValidate_ = [](int) { return false; };
    std::function<std::string(int)> formatter_;
    int numSteps_ = 1;
    int index_ = 0;
};

}  // namespace Quorvel::Common::Components
