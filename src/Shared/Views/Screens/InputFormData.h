#pragma once
// The state records of the single-entry screens: the texts the screen shows,
// the check of the entered value and the message that fits the field when
// the check fails, the value itself and the player's confirmation of it.

#include <optional>
#include <string>

#include "engine/ui/InputField.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"

namespace Quorvel::Common::Views {

struct InputFormData {
    virtual ~InputFormData() = default;

    std::optional<std::string> InputValue;
    std::string HeaderText;
    std::string BodyText;
    std::string ButtonText = "CONTINUE";
    std::string InputFeedbackText;
    // Set by ValidateInput when it refuses a value.
    std::string ErrorMessage = "Please enter a valid value";
    bool ConfirmInput = true;
    std::string ConfirmationHeaderText = "Confirm";
    std::string ConfirmationBodyTextFormat = "Is `{0}` correct?";
    std::string PositiveConfirmationButtonText = "Yes";
    std::string NegativeConfirmationButtonText = "No";
    bool InputConfirmed = false;

    virtual std::string PlaceHolderText() const { return "Input here..."; }
    virtual Engine::ContentType ContentType() const { return Engine::ContentType::Alphanumeric; }
    virtual bool ValidateInput(const std::string&) { return true; }
};

struct EmailFormData : InputFormData {
    EmailFormData() { ErrorMessage = "Invalid Email..."; }
    std::string PlaceHolderText() const override { return "Enter Email..."; }
    Engine::ContentType ContentType() const override { return Engine::ContentType::EmailAddress; }
    // The whole entry must be one address: a sentence that merely contains
    // one is refused.
    bool ValidateInput(const std::string& inputValue) override;
};

struct EventCodeFormData : InputFormData {
    // The event the code names, once the screen has checked it.
    Networking::NWSpecialEvent EventData;
    std::string PlaceHolderText() const override { return "Enter Access Code..."; }
};

}  // namespace Quorvel::Common::Views
