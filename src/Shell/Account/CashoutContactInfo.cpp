/*
 * Collects the payee's address and lets the wizard go on only once it is accepted. The field's
 * events drive the screen: changes switch the button, focus clears an error, and the keyboard's
 * done key submits like the button. Submit writes an accepted text into the shared State before
 * the base class opens the next step.
 */
#include "src/Shell/Account/CashoutContactInfo.h"

#include "engine/ui/Canvas.h"
#include "src/Shell/Account/CashoutLocalization.h"
#include "src/Shell/Account/PayeeCheck.h"

namespace Quorvel::Shell::Account {

// The base call comes first because it sets the button from NextScreen alone; OnTextChanged then
// narrows that to a non-empty text as well. The field is filled without notifying, so
// OnTextChanged is called by hand. A payee already in the record is shown again.
void CashoutContactInfo::SetState(CashOutStateRef newState) {
    CashoutForm::SetState(std::move(newState));
    ShowInstructions();
    const std::string payee = State ? State->Payee : std::string();
    if (UserInfoText) UserInfoText->SetTextWithoutNotify(payee);
    OnTextChanged(payee);
}

void CashoutContactInfo::OnStart() {
    CashoutForm::OnStart();
    if (!UserInfoText) return;
    Engine::Ref<CashoutContactInfo> self(this);
    valueChanged = UserInfoText->OnValueChanged().Add([self](const std::string& text) {
        if (self) self->OnTextChanged(text);
    });
    selectionChanged = UserInfoText->OnSelectionChanged().Add([self](bool focused) {
        if (self) self->OnSelectionChanged(focused);
    });
    endEdit = UserInfoText->OnEndEdit().Add([self](const std::string& text, Engine::EndEditReason reason) {
        if (self) self->OnEndEdit(text, reason);
    });
    UserInfoText->SetKeepFocus(true);
    UserInfoText->ManualSelect();
}

void CashoutContactInfo::ShowInstructions() {
    showingError = false;
    if (!InputFeedbackText) return;
    InputFeedbackText->SetText(CashoutLocalization::CONTACT_INSTRUCTIONS);
    InputFeedbackText->SetColor(InputFeedbackColor);
}

// Checks only for emptiness, so "abc" enables the button and is refused later, in Submit.
void CashoutContactInfo::OnTextChanged(const std::string& text) {
    SetButtonInteractive(!NextScreen.empty() && !text.empty());
}

void CashoutContactInfo::OnSelectionChanged(bool focused) {
    if (focused && showingError) ShowInstructions();
}

// Other ways of ending the edit do not submit. The Interactive check holds the keyboard to the
// button's rule: with an empty text or no NextScreen, done does nothing.
void CashoutContactInfo::OnEndEdit(const std::string&, Engine::EndEditReason reason) {
    if (reason == Engine::EndEditReason::KeyboardDone && Button && Button->Interactive()) {
        Submit();
        Engine::Canvas::ForceUpdateCanvases();
    }
}

void CashoutContactInfo::Submit() {
    const std::string text = UserInfoText ? UserInfoText->GetText() : std::string();
    if (PayeeCheck::IsEmailAddress(text)) {
        // The address is taken: an earlier refusal no longer applies, also
        // when the player comes back to this step from the review.
        ShowInstructions();
        HideKeyboard();
        // Stored before the base Submit, so the record is already filled in when the next step
        // receives it. A refused text never gets here and leaves the earlier Payee as it was.
        if (State) State->Payee = text;
        CashoutForm::Submit();
        return;
    }
    showingError = true;
    if (InputFeedbackText) {
        InputFeedbackText->SetText(CashoutLocalization::CONTACT_ERROR);
        InputFeedbackText->SetColor(InputFeedbackColorError);
    }
}

// Lifts the keep-focus set in OnStart before deselecting, so that the two requests don't
// contradict each other. Runs on an accepted address and on Dismiss; a refusal leaves the focus
// alone.
void CashoutContactInfo::HideKeyboard() {
    if (!UserInfoText) return;
    UserInfoText->SetKeepFocus(false);
    UserInfoText->ManualDeselect();
}

void CashoutContactInfo::Dismiss() {
    HideKeyboard();
    CashoutForm::Dismiss();
}

void CashoutContactInfo::OnTeardown() {
    valueChanged.Reset();
    selectionChanged.Reset();
    endEdit.Reset();
    CashoutForm::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
