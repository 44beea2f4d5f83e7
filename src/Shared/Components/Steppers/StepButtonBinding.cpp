/*
 * Joins a drawn button to a StepButton in both directions: taps go to the state through its Click,
 * and Sync brings the state's look and interactive flag back. The drawn button is held by a Ref,
 * so it may be destroyed before the binding.
 */
#include "src/Shared/Components/Steppers/StepButtonBinding.h"

#include "src/Shared/Components/Buttons/ImageLabelButton.h"

namespace Quorvel::Common::Components {

StepButtonBinding::StepButtonBinding(Engine::GameObject* parent, const std::string& name,
                                     const std::string& label, Engine::Vector2 size, Engine::Color32 color,
                                     StepButton& state)
    : state_(state) {
    auto* button = ImageLabelButton::Create(parent, name, size);
    // Entry 0 paints the button and entry 1 the label; a label tinted with
    // entry 0 melts into the button.
    button->DefaultColors = {color, {255, 255, 255, 255}};
    button->ColorIndex = state.ColorIndex;
    button->SetColors(button->DefaultColors);
    button->SetLabel(label);
    // Step buttons are pressed in quick succession: no guard between presses.
    button->PostClickDisableDuration = 0;
    button_ = button;
    // The handler captures this binding's address, so the binding must stay where it was built.
    click_ = button->OnClick().Add([this] { state_.Click(); });
    Sync();
}

// The drawn button can outlive the binding, so its handler is taken off here.
StepButtonBinding::~StepButtonBinding() {
    click_.Reset();
}

ImageLabelButton* StepButtonBinding::Button() const {
    return button_.Get();
}

void StepButtonBinding::Sync() {
    auto* button = button_.Get();
    if (!button) return;
    bool repaint = false;
    if (button->ColorIndex != state_.ColorIndex) {
        button->ColorIndex = state_.ColorIndex;
        repaint = true;
    }
    if (button->DisabledAlpha() != state_.DisabledAlpha) {
        button->SetDisabledAlpha(state_.DisabledAlpha);
        repaint = true;
    }
    // A new tint index or alpha also goes through SetInteractive, even when the flag itself is
    // unchanged.
    if (repaint || button->Interactive() != state_.Interactive) button->SetInteractive(state_.Interactive);
}

}  // namespace Quorvel::Common::Components
