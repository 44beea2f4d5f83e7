/*
 * Writes the text first, so a popup without a button still shows it; an action is hooked up only
 * alongside a label.
 */
#include "src/Shared/Views/Popup.h"

namespace Quorvel::Common::Views {

void Popup::SetState(PopupContent content) {
    auto& [text, buttonLabel, action] = content;
    if (textField) textField->SetText(text);
    if (buttonLabel.empty() || !button) return;
    button->SetLabel(buttonLabel);
    button->GetGameObject().SetActive(true);
    if (action) actions.push_back(button->OnClick().Add(action));
}

}  // namespace Quorvel::Common::Views
