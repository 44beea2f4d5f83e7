#pragma once
// CashoutContactInfo: the payee step. The player types the e-mail address
// the payout goes to; it is kept exactly as typed, and the wizard goes on
// only when the whole text is one address (PayeeCheck). A refused text shows
// the error in InputFeedbackColorError until the field is focused again.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/Shell/Account/CashoutForm.h"

namespace Quorvel::Shell::Account {

class CashoutContactInfo : public CashoutForm {
public:
    Engine::Color InputFeedbackColor = Engine::Color::FromRgba32(255, 255, 255, 255);
    Engine::Color InputFeedbackColorError = Engine::Color::FromRgba32(255, 0, 0, 255);
    Engine::Ref<Engine::InputField> UserInfoText;
    Engine::Ref<Engine::Text> InputFeedbackText;

    void SetState(CashOutStateRef newState) override;
    void Submit() override;
    void Dismiss() override;
    bool ShowsError() const { return showingError; }

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    void OnTextChanged(const std::string& text);
    void OnSelectionChanged(bool focused);
    void OnEndEdit(const std::string& text, Engine::EndEditReason reason);
    void HideKeyboard();
    void ShowInstructions();

    bool showingError = false;
    Engine::Subscription valueChanged, selectionChanged, endEdit;
};

}  // namespace Quorvel::Shell::Account
