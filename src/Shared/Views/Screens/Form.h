#pragma once
// Form<T>: a full screen that takes at most one line of text and hands its
// state on through Submitted. It has a submit button (in its waiting state
// while the form is busy), an optional primary input field whose length enables the
// button, keyboard handling and the standard error report. Subclasses do
// their own work in SubmitTask and end it with FormSubmit, which raises
// Submitted (after the keyboard is down, or at once with DismissOnSubmit,
// which closes the form first). The wait for the keyboard is bounded by
// KeyboardHiddenWaitSeconds. On its first frame the form grows the bottom
// padding of its layout group by the screen's bottom safe-area inset; while
// it is not interactive its navigation bar takes no presses either.

#include <exception>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScreenKeyboard.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Layout/SafeAreaAdjuster.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

template <typename T>
class Form : public ScreenView<T> {
public:
    Engine::Event<const T&> Submitted;
    // Arranges the form's content; its bottom padding takes the safe-area inset.
    Engine::LayoutGroup* layoutGroup = nullptr;
    Components::GradientButton* SubmitButton = nullptr;
    // The submit button's label, for the screens' own texts.
    Engine::Text* SubmitLabel = nullptr;
    Engine::InputField* PrimaryInputField = nullptr;
    int MinRequiredCharacters = 0;
    bool DismissOnSubmit = false;
    // While the form is busy the back key is refused, as the navigation bar's
    // back button is, unless the form's back is meant to win over its work.
    bool AllowBackWhileBusy = false;
    // The longest wait, in seconds, for the keyboard to report itself hidden
    // before Submitted is raised.
    static constexpr double KEYBOARD_HIDDEN_WAIT_SECONDS = 2.0;
    double KeyboardHiddenWaitSeconds = KEYBOARD_HIDDEN_WAIT_SECONDS;

    // The condition Submitted waits for: the keyboard neither up nor on its way.
    static bool KeyboardIsHidden() {
        const auto state = Engine::TouchScreenKeyboard::State();
        return state == Engine::KeyboardState::Hidden || state == Engine::KeyboardState::Done ||
               state == Engine::KeyboardState::Canceled;
    }

    void OnStart() override {
        ScreenView<T>::OnStart();
        if (SubmitButton) submitClick = SubmitButton->OnClick().Add([this] { TrySubmit(); });
        if (PrimaryInputField) {
            valueChange = PrimaryInputField->OnValueChanged().Add(
                [this](const std::string& v) { OnPrimaryInputValueChange(v); });
            editEnd = PrimaryInputField->OnEndEdit().Add(
                [this](const std::string& v, Engine::EndEditReason r) { OnTextEditEnd(v, r); });
            PrimaryInputField->SetInteractable(true);
            OnPrimaryInputValueChange(PrimaryInputField->GetText());
        }
        dialogManager = Services::ServiceLocator::Get<DialogManager>();
        AddBottomSafeArea();
        SetInteractive(true);
    }

    void Activate() override {
        ScreenView<T>::Activate();
        SetInteractive(true);
        SetKeyboardVisible(true);
    }

    // Starts the submission; callers do not wait for it.
    void Submit() { Engine::Spawn(SubmitTask()); }

    virtual void SetInteractive(bool value) {
        interactive = value;
        if (auto* bar = this->NavigationBar()) bar->SetInteractive(value);
        // Waiting refuses clicks and fades the button; leaving it gives the
        // button back the state the length rule asks for.
        if (SubmitButton) SubmitButton->SetWaiting(!value);
        if (PrimaryInputField) {
            PrimaryInputField->SetReadOnly(!value);
            PrimaryInputField->SetInteractable(value);
            if (value) OnPrimaryInputValueChange(PrimaryInputField->GetText());
        }
    }
    bool IsInteractive() const { return interactive; }

    bool HandleBackButton() override {
        if (!interactive && !AllowBackWhileBusy) return true;
        return ScreenView<T>::HandleBackButton();
    }

    void TryDismiss() override {
        SetKeyboardVisible(false);
        SetInteractive(false);
        ScreenView<T>::TryDismiss();
    }

    // Runs Submit only while the submit button can be pressed.
    void TrySubmit() {
        if (SubmitButton && SubmitButton->Interactive()) Submit();
    }

    void OnPrimaryInputValueChange(const std::string& value) {
        if (!SubmitButton) return;
        const bool longEnough = static_cast<int>(Utf8Length(value)) >= MinRequiredCharacters;
        // While the button waits this is kept for the end of the wait.
        SubmitButton->SetInteractive(longEnough);
    }

    void OnTextEditEnd(const std::string&, Engine::EndEditReason reason) {
        if (reason == Engine::EndEditReason::KeyboardDone && PrimaryInputField) TrySubmit();
    }

    void SetKeyboardVisible(bool value) {
        if (!PrimaryInputField) return;
        PrimaryInputField->SetKeepFocus(value);
        if (value) {
            PrimaryInputField->ManualSelect();
        } else {
            PrimaryInputField->ManualDeselect();
        }
        Engine::TouchScreenKeyboard::Refresh();
    }

    // Logs the failure and shows the standard error alert; completes when it
    // has closed.
    Engine::Task<void> ShowError(std::exception_ptr error, std::string context) {
        logger.Error("Error while {0}: {1}", context, Describe(error));
        if (auto dialogs = Services::ServiceLocator::Get<DialogManager>()) {
            co_await dialogs->ShowError(error, context);
        }
    }

    std::string InputText() const { return PrimaryInputField ? PrimaryInputField->GetText() : std::string(); }

    // Ends a submission: raises Submitted when there was no failure, or
    // shows the failure and hands the form back to the player.
    Engine::Task<void> FinishSubmit(std::exception_ptr failure, std::string context) {
        if (!failure) {
            co_await FormSubmit();
            co_return;
        }
        Engine::Ref<ScreenView<>> self(this);
        co_await ShowError(failure, std::move(context));
        if (!self) co_return;
        SetInteractive(true);
        SetKeyboardVisible(true);
    }

protected:
    // The form's own submission; the default only raises Submitted.
    virtual Engine::Task<void> SubmitTask() { return FormSubmit(); }

    Engine::Task<void> FormSubmit() {
        Engine::Ref<ScreenView<>> self(this);
        if (DismissOnSubmit) {
            TryDismiss();
        } else if (PrimaryInputField) {
            SetKeyboardVisible(false);
            // A keyboard that another field keeps up must not hold the
            // submission for ever: after the bound it goes on regardless.
            const double until = Engine::Time::UnscaledTime() + KeyboardHiddenWaitSeconds;
            while (!KeyboardIsHidden()) {
                if (Engine::Time::UnscaledTime() >= until) {
                    logger.Warn("The keyboard did not hide within {0} s; submitting with it up",
                                KeyboardHiddenWaitSeconds);
                    break;
                }
                co_await Engine::NextFrame();
                if (!self) co_return;
            }
        }
        OnSubmitted(this->State);
    }

    void OnSubmitted(const T& state) { Submitted.Invoke(state); }

    void OnTeardown() override {
        submitClick.Reset();
        valueChange.Reset();
        editEnd.Reset();
        ScreenView<T>::OnTeardown();
    }

    static std::string Describe(std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
        }
        return "unknown error";
    }

    Utils::Logger logger = Utils::Logger::GetLogger<Form<T>>();
    std::shared_ptr<DialogManager> dialogManager;

private:
    // Once per form: its canvas's bottom inset, cut to whole units, goes onto
    // the layout group's bottom padding, and the layout is rebuilt.
    void AddBottomSafeArea() {
        if (!layoutGroup) return;
        auto* canvas = this->GetGameObject().template GetComponentInParent<Engine::Canvas>();
        if (!canvas) return;
        Components::SafeAreaRoutines::BottomPadding routine;
        routine.target = layoutGroup;
        routine.Run(0, Utils::ConversionUtils::GetSafeOffset(*canvas).second);
    }

    static std::size_t Utf8Length(const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }

    bool interactive = false;
    Engine::Subscription submitClick, valueChange, editEnd;
};

}  // namespace Quorvel::Common::Views
