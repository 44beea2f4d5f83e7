#pragma once
// SimpleDialog: the standard modal dialog: a title, an optional body, an
// optional extra line and child content, a row of buttons described by
// ButtonData records, and an optional close (X) button.
//
// How it ended: SelectionTask gives the index of the tapped button, -1 for
// the close button, and -1 too when the dialog is destroyed before a choice
// (so nothing waiting for a choice hangs). LifetimeTask (View) tells whether
// it closed at all.
//
// A button's CallbackAsync runs with the dialog's input locked, the buttons
// faded out and a waiting text shown; when it fails, its message (escaped:
// it may come from the server) stays for ErrorWaitTime seconds and the
// buttons come back, so the player can try again.
//
// Size: the body is as tall as its text, up to MaxBodyHeight (layout
// units); past that its text shrinks to fit (the body text's auto-size) and
// the body's viewport clips what still does not. The template's panel
// follows its content, so a long body never runs over the title.
//
// Buttons: with two or more, the last is made from the secondary template
// and every new button is placed before the earlier ones, so ["Yes", "No"]
// shows "No" first; useSecondaryForFirstButton makes the first one secondary.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/ButtonData.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/View.h"

namespace Quorvel::Common::Views {

class SimpleDialog : public View {
public:
    struct ColorPair {
        Engine::Color First;
        Engine::Color Second;
    };
    struct ButtonColorScheme {
        ColorPair PrimaryPair{Engine::Color::FromRgba32(8, 207, 180), Engine::Color::White()};
        Engine::Color NeutralColor = Engine::Color::FromRgba32(6, 160, 140);
    };

    static constexpr float FADE_DURATION = 0.2f;
    static constexpr const char* DEFAULT_WAIT_MESSAGE = "Loading...";

    float ErrorWaitTime = 3;
    // Template keys of the two button styles.
    std::string PrimaryButtonTemplate;
    std::string SecondaryButtonTemplate;
    Engine::Ref<Engine::Text> titleField;
    Engine::Ref<Engine::Text> bodyField;
    // The body's place in the dialog's column (its viewport); sized by Init.
    Engine::Ref<Engine::LayoutElement> bodyLayout;
    float MaxBodyHeight = 900;
    Engine::Ref<Engine::GameObject> extra;
    Engine::Ref<Engine::Text> extraField;
    Engine::Ref<Engine::GameObject> childContainer;
    Engine::Ref<Engine::GameObject> buttonsContainer;
    Engine::Ref<DialogButton> closeButton;
    Engine::Ref<Engine::CanvasGroup> buttonGroup;
    Engine::Ref<Engine::Text> waitingTextField;
    ButtonColorScheme buttonColors;

    SimpleDialog() = default;

    const Engine::TaskCompletionSource<int>& SelectionTask() const { return SelectionTaskSource; }
    bool UseCloseButton() const { return useCloseButton; }
    void SetUseCloseButton(bool value);
    const std::vector<Engine::Ref<DialogButton>>& Buttons() const { return buttons; }

    void OnCreated() override;
    void Init(const std::string& title, const std::string& body, bool useSecondaryForFirstButton,
              const std::vector<ButtonData>& buttonData);
    void InitWithExtra(const std::string& title, const std::string& body, const std::string& extraText,
                       bool useSecondaryForFirstButton, const std::vector<ButtonData>& buttonData);
    // Moves the child under the child container, keeping its local placement.
    void SetChild(Engine::GameObject* child);
    void DismissWithButton(int index);

protected:
    void OnDestroy() override;
    virtual void OnDialogDestroyed();

private:
    void AddButtonAction(const ButtonData& data, DialogButton& button);
    void FitBody();
    static Engine::Task<void> DoClick(Engine::Ref<SimpleDialog> self, int buttonIndex,
                                      std::function<void()> callback,
                                      std::function<Engine::Task<void>()> callbackAsync,
                                      std::string asyncText);
    static Engine::Task<void> FadeText(Engine::Ref<Engine::Text> text, float target);
    static Engine::Task<void> FadeGroup(Engine::Ref<Engine::CanvasGroup> group, float target);

    Engine::TaskCompletionSource<int> SelectionTaskSource;
    std::vector<Engine::Ref<DialogButton>> buttons;
    std::vector<Engine::Subscription> clickSubscriptions;
    Engine::Subscription closeSubscription;
    bool useCloseButton = false;
    Utils::Logger logger{std::string("Quorvel.Common.Views.SimpleDialog")};
};

}  // namespace Quorvel::Common::Views
