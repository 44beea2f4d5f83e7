/*
 * Runs a single text entry from a shared state record to a stored, optionally confirmed value.
 * SetState fills the widgets, OnStart subscribes to them, and both the button and the keyboard's
 * Done key lead to Submit. SubmitAsync validates the text, writes it to the record and then awaits
 * ConfirmInput or dismisses. Widgets are optional pointers, but without an input field nothing can
 * be submitted.
 */
#pragma once
// BaseSingleInputFormScreen<TData>: a screen that takes one value, with its
// texts and its check from its state record (an InputFormData the caller
// owns and reads back). A valid entry is stored in InputValue and then
// confirmed by the subclass (ConfirmInput) or the screen closes; an invalid
// one shows the record's own ErrorMessage in the feedback text.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shared/Views/Screens/InputFormData.h"

namespace Quorvel::Common::Views {

template <typename TData>
class BaseSingleInputFormScreen : public ScreenView<std::shared_ptr<TData>> {
public:
    Engine::Color InputFeedbackColor = Engine::Color::FromRgba32(255, 255, 255, 255);
    Engine::Color InputFeedbackColorError = Engine::Color::FromRgba32(255, 0, 0, 255);
    Engine::InputField* inputText = nullptr;
    Engine::Text* inputFeedbackText = nullptr;
    Engine::Text* header = nullptr;
    Engine::Text* bodyText = nullptr;
    Engine::Button* button = nullptr;
    Engine::Text* buttonLabel = nullptr;

    void SetState(std::shared_ptr<TData> data) override {
        ScreenView<std::shared_ptr<TData>>::SetState(std::move(data));
        // The record is dereferenced unchecked, so the caller must pass a non-null one.
        auto& d = *this->State;
        if (inputFeedbackText) inputFeedbackText->SetText(d.InputFeedbackText);
        if (header) header->SetText(d.HeaderText);
        if (bodyText) bodyText->SetText(d.BodyText);
        if (inputText) inputText->SetTextWithoutNotify(d.InputValue.value_or(""));
        if (buttonLabel) buttonLabel->SetText(d.ButtonText);
        // The silent text change above raises no event, so the button's state is set here by hand:
        // no stored value gives an empty string and a disabled button.
        OnTextInputUpdated(d.InputValue.value_or(""));
    }

    void OnStart() override {
        ScreenView<std::shared_ptr<TData>>::OnStart();
        if (inputText) {
            // Placeholder and content type are read only here, so a record set after the start
            // does not change them.
            if (this->State) {
                inputText->SetPlaceholderText(this->State->PlaceHolderText());
                inputText->SetContentType(this->State->ContentType());
            }
            changed =
                inputText->OnValueChanged().Add([this](const std::string& v) { OnTextInputUpdated(v); });
            ended = inputText->OnEndEdit().Add(
                [this](const std::string& v, Engine::EndEditReason r) { OnTextDismissed(v, r); });
            inputText->SetKeepFocus(true);
        }
        if (button) clicked = button->OnClick().Add([this] { Submit(); });
        if (inputText) inputText->ManualSelect();
    }

    void Submit() { Engine::Spawn(SubmitAsync()); }

    virtual Engine::Task<void> SubmitAsync() {
        if (!this->State || !inputText) co_return;
        const std::string text = inputText->GetText();
        // Validation comes before the keyboard is hidden and the value stored, so a refused entry
        // leaves the record's InputValue as it was and the player can go on typing.
        if (!this->State->ValidateInput(text)) {
            // The message of this field's own check, not another form's.
            SetErrorText(this->State->ErrorMessage);
            co_return;
        }
        HideKeyboard();
        this->State->InputValue = text;
        // This is the record's flag; the call below is the subclass's coroutine of the same name.
        // With the flag set, closing the screen is left to that coroutine.
        if (this->State->ConfirmInput) {
            co_await ConfirmInput();
        } else {
            this->Dismiss();
        }
    }

    // The subclass's confirmation and use of the stored value.
    virtual Engine::Task<void> ConfirmInput() = 0;

    void SetErrorText(const std::string& text) {
        if (!inputFeedbackText) return;
        inputFeedbackText->SetText(text);
        inputFeedbackText->SetColor(InputFeedbackColorError);
    }
    void OnTextInputUpdated(const std::string& value) {
        if (button) button->SetInteractable(!value.empty());
    }
    void OnTextDismissed(const std::string&, Engine::EndEditReason reason) {
        // Done follows the same rule as a click: with an empty field the button is disabled and
        // nothing is submitted. Other ways of ending the edit never submit.
        if (reason == Engine::EndEditReason::KeyboardDone && button && button->IsInteractable()) Submit();
    }
    void HideKeyboard() {
        if (!inputText) return;
        // Released before the deselect, because OnStart asked the field to hold on to its focus.
        inputText->SetKeepFocus(false);
        inputText->ManualDeselect();
    }
    void Dismiss() override {
        // Covers closings that bypass SubmitAsync, such as the back arrow.
        HideKeyboard();
        ScreenView<std::shared_ptr<TData>>::Dismiss();
    }

protected:
    void OnTeardown() override {
        // The handlers capture a raw this, so they must be gone before the screen is.
        changed.Reset();
        ended.Reset();
        clicked.Reset();
        ScreenView<std::shared_ptr<TData>>::OnTeardown();
    }

private:
    Engine::Subscription changed, ended, clicked;
};

}  // namespace Quorvel::Common::Views
