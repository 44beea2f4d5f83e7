/*
 * Passes label, colour and tap access on to whichever widgets are set.
 */
#include "src/Shared/Views/Dialogs/DialogButton.h"

namespace Quorvel::Common::Views {

void DialogButton::SetLabel(const std::string& text) {
    if (label) label->SetText(text);
}

void DialogButton::SetInteractive(bool value) {
    if (button) button->SetInteractable(value);
}

void DialogButton::SetColors(const std::vector<Engine::Color>& newColors) {
    // An empty list keeps the current colours.
    if (newColors.empty()) return;
    colors = newColors;
    if (background) background->SetColor(colors[0]);
    if (label && colors.size() > 1) label->SetColor(colors[1]);
}

Engine::Event<>& DialogButton::OnClick() {
    // Without a button, callers still get a valid event to subscribe to.
    return button ? button->OnClick() : fallback;
}

}  // namespace Quorvel::Common::Views
