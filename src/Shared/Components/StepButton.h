#pragma once
// StepButton: the state of one step button (up/down, increment/decrement)
// that a control drives: its click event, whether it takes presses, and the
// tint of its label.

#include <cstdint>

#include "engine/core/Event.h"

namespace Quorvel::Common::Components {

struct StepButton {
    Engine::Event<> OnClick;
    bool Interactive = true;
    int ColorIndex = 1;  // 0: the disabled tint of the label, 1: the enabled one
    std::uint8_t DisabledAlpha = 255;
    // A press: ignored while the button is not interactive.
    void Click() const {
        if (Interactive) OnClick.Invoke();
    }
};

}  // namespace Quorvel::Common::Components
