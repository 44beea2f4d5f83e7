/*
 * Runs the search field and its two buttons as one small state machine. Awake subscribes to the
 * widgets that are set, and the handlers update button visibility and Activated before or after
 * raising the bar's own events. Text emptied from code is set without notification, so those paths
 * update the buttons themselves.
 */
#include "src/Shared/Views/Components/SearchBar.h"

#include "engine/scene/GameObject.h"

namespace Quorvel::Common::Views {

void SearchBar::Awake() {
    if (clearButton) clearClick = clearButton->OnClick().Add([this] { OnClear(); });
    if (cancelButton) cancelClick = cancelButton->OnClick().Add([this] { ForceCancel(); });
    if (inputField) {
        beginEdit = inputField->OnBeginEdit().Add([this](Engine::BeginEditReason r) { OnBeginEdit(r); });
        endEdit = inputField->OnEndEdit().Add(
            [this](const std::string& text, Engine::EndEditReason r) { OnEndEdit(text, r); });
        valueChanged =
            inputField->OnValueChanged().Add([this](const std::string& text) { OnTextChanged(text); });
    }
    SetShown(clearButton, false);
    SetShown(cancelButton, false);
}

void SearchBar::OnDestroy() {
    // The handlers capture this, so they are dropped before the component goes.
    clearClick.Reset();
    cancelClick.Reset();
    beginEdit.Reset();
    endEdit.Reset();
    valueChanged.Reset();
}

void SearchBar::SetShown(Engine::Button* button, bool shown) {
    if (button) button->GetGameObject().SetActive(shown);
}

void SearchBar::OnBeginEdit(Engine::BeginEditReason reason) {
    // Selections from code stop here, which lets OnClear reselect the field without starting a new
    // search.
    if (reason != Engine::BeginEditReason::UserSelect) return;
    SetShown(cancelButton, true);
    // Activated still has its earlier value while listeners run, so on the first tap they see
    // false.
    OnSelect.Invoke();
    Activated = true;
}

void SearchBar::OnEndEdit(const std::string& text, Engine::EndEditReason reason) {
    // Other ways of ending the edit submit nothing.
    if (reason == Engine::EndEditReason::KeyboardDone) OnSubmit.Invoke(text);
}

void SearchBar::OnTextChanged(const std::string& text) {
    if (text.empty()) {
        SetShown(clearButton, false);
    } else if (clearButton && !clearButton->GetGameObject().ActiveSelf()) {
        SetShown(clearButton, true);
    }
    OnValueChanged.Invoke(text);
}

void SearchBar::OnClear() {
    if (inputField) {
        // The keyboard stays up: a select from code raises no OnSelect.
        inputField->SetTextWithoutNotify("");
        inputField->ManualSelect();
    }
    SetShown(clearButton, false);
    // The silent reset bypasses OnTextChanged, so listeners are told here.
    OnValueChanged.Invoke(std::string());
}

void SearchBar::ResetInput() {
    if (!inputField) return;
    inputField->SetTextWithoutNotify("");
    inputField->ManualDeselect();
}

void SearchBar::ForceCancel() {
    ResetInput();
    SetShown(cancelButton, false);
    SetShown(clearButton, false);
    // Set before OnCancel is raised, so listeners already find the bar idle.
    Activated = false;
    OnCancel.Invoke();
}

void SearchBar::SetPlaceholder(const std::string& value) {
    if (inputField) inputField->SetPlaceholderText(value);
}

}  // namespace Quorvel::Common::Views
