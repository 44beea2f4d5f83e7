/*
 * Runs one dialog from filling in its texts to reporting which button was chosen. Init sets the
 * texts and creates the buttons from templates, and InitWithExtra and SetChild add the optional
 * parts. A click goes through DoClick, which can wait for an async action behind a fading message,
 * and ends in DismissWithButton; the close button goes there directly with -1. The result is
 * delivered through SelectionTaskSource, also when the dialog is destroyed without a choice. Scene
 * references are mostly optional and tested before use, and coroutines test their Ref again after
 * waiting.
 */
#include "src/Shared/Views/Dialogs/SimpleDialog.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Utils/Extensions.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Common::Views {

using Sequencing::Tasks;
using Sequencing::Extensions::Async::Async;

// The handler holds a Ref and tests it, so a click that arrives after the dialog is gone does
// nothing.
void SimpleDialog::OnCreated() {
    View::OnCreated();
    if (closeButton) {
        Engine::Ref<SimpleDialog> self(this);
        closeSubscription = closeButton->OnClick().Add([self] {
            if (self) self->DismissWithButton(-1);
        });
    }
}

// The flag is remembered as well as applied, because DoClick hides the close button during an
// async action and must know whether to bring it back.
void SimpleDialog::SetUseCloseButton(bool value) {
    useCloseButton = value;
    if (closeButton) closeButton->GetGameObject().SetActive(value);
}

void SimpleDialog::Init(const std::string& title, const std::string& body, bool useSecondaryForFirstButton,
                        const std::vector<ButtonData>& buttonData) {
    if (extra) extra->SetActive(false);
    // Bounded before layout: the body is laid out again at every auto-size step.
    if (titleField) titleField->SetText(Utils::TextBounds::DialogTitle(title));
    if (bodyField) {
        // An empty body hides the whole layout object if there is one, so that it takes no space
        // in the column.
        Engine::GameObject& bodyObject =
            bodyLayout ? bodyLayout->GetGameObject() : bodyField->GetGameObject();
        if (body.empty()) {
            bodyObject.SetActive(false);
        } else {
            bodyField->SetText(Utils::TextBounds::DialogBody(body));
            FitBody();
        }
    }
    buttons.clear();
    buttons.reserve(buttonData.size());
    const std::size_t n = buttonData.size();
    for (std::size_t i = 0; i < n; ++i) {
        // At most one button is secondary. With the flag set it is the first, even if it is alone.
        // Otherwise it is the last of two or more: of three buttons index 2 is secondary, while a
        // single button stays primary.
        const bool secondary = useSecondaryForFirstButton ? i == 0 : (n >= 2 && i == n - 1);
        const std::string& key = secondary ? SecondaryButtonTemplate : PrimaryButtonTemplate;
        Engine::GameObject* parent = buttonsContainer ? buttonsContainer.Get() : &GetGameObject();
        auto* made = Services::TemplateAsset::Instantiate(key, parent);
        auto* button = made->GetComponent<DialogButton>();
        if (!button) throw std::runtime_error("The button template '" + key + "' is not a dialog button");
        AddButtonAction(buttonData[i], *button);
    }
}

// Init has to come first, since it hides the extra section that is switched on here for a
// non-empty text.
void SimpleDialog::InitWithExtra(const std::string& title, const std::string& body,
                                 const std::string& extraText, bool useSecondaryForFirstButton,
                                 const std::vector<ButtonData>& buttonData) {
    Init(title, body, useSecondaryForFirstButton, buttonData);
    if (extraText.empty()) {
        if (extra) extra->SetActive(false);
        return;
    }
    if (extra) extra->SetActive(true);
    if (extraField) extraField->SetText(extraText);
}

void SimpleDialog::FitBody() {
    if (!bodyLayout) return;
    // The text's height at its full size, wrapped to the body's width. It
    // shrinks only past the limit: auto-size also rejects a size whose
    // wrapped lines end a trailing blank past the edge, which would shrink a
    // text that fits.
    const float wanted = bodyField->PreferredHeight();
    bodyField->SetAutoSize(wanted > MaxBodyHeight);
    // If the limit were 400, a text of 300 would get 300 and keep its size, while one of 520 would
    // get 400 and be shrunk by auto-size.
    bodyLayout->SetPreferredHeight(std::min(wanted, MaxBodyHeight));
}

// Without a child container the child is attached to the dialog itself and no height is reserved
// for it.
void SimpleDialog::SetChild(Engine::GameObject* child) {
    if (!child) return;
    Engine::GameObject* container = childContainer ? childContainer.Get() : &GetGameObject();
    child->SetParent(container);
    if (!childContainer) return;
    // The child's area takes the child's height in the dialog's column.
    childContainer->SetActive(true);
    auto* area = childContainer->GetComponent<Engine::LayoutElement>();
    auto* rect = child->GetTransformAs<Engine::RectTransform>();
    if (area && rect) area->SetPreferredHeight(rect->Size().y);
}

// Wires a button to its data. The callbacks and the wait message are copied into the click
// handler, so the caller's ButtonData may go away after Init.
void SimpleDialog::AddButtonAction(const ButtonData& data, DialogButton& button) {
    // Each new button moves to the front of its siblings, so the data order A, B ends up as B, A
    // in the hierarchy.
    button.GetGameObject().SetSiblingIndex(0);
    button.SetLabel(data.Label);
    // Taken before the button is appended, so it equals the position in the data: the first button
    // reports 0, whatever its place among the siblings.
    const int index = static_cast<int>(buttons.size());
    Engine::Ref<SimpleDialog> self(this);
    clickSubscriptions.push_back(button.OnClick().Add(
        [self, index, callback = data.Callback, callbackAsync = data.CallbackAsync, text = data.waitMessage] {
            if (self) Engine::Spawn(DoClick(self, index, callback, callbackAsync, text));
        }));
    // A primary button takes any non-empty colour list and otherwise the dialog's own colours.
    // Other buttons are recoloured only by a list of exactly two and else keep the template's
    // colours.
    if (button.PrimaryStyle) {
        if (!data.Colors.empty()) {
            button.SetColors(data.Colors);
        } else {
            button.SetColors(
                {buttonColors.PrimaryPair.First, buttonColors.PrimaryPair.Second, buttonColors.NeutralColor});
        }
    } else if (data.Colors.size() == 2) {
        button.SetColors(data.Colors);
    }
    button.SetInteractive(!data.IsDisabled);
    buttons.emplace_back(&button);
}

Engine::Task<void> SimpleDialog::FadeText(Engine::Ref<Engine::Text> text, float target) {
    if (!text) co_return;
    // Starts from the current alpha, so a fade that begins halfway does not jump: from 0.2 to 1,
    // the midpoint is 0.2 + 0.8 * 0.5 = 0.6.
    const float start = text->GetColor().a;
    auto tween = Tasks::Tween<Engine::Ref<Engine::Text>>(
        text, FADE_DURATION, [start, target](Engine::Ref<Engine::Text>& t, float p) {
            Engine::Color c = t->GetColor();
            c.a = start + (target - start) * p;
            t->SetColor(c);
        });
    co_await Async(tween);
}

Engine::Task<void> SimpleDialog::FadeGroup(Engine::Ref<Engine::CanvasGroup> group, float target) {
    if (!group) co_return;
    const float start = group->Alpha();
    auto tween = Tasks::Tween<Engine::Ref<Engine::CanvasGroup>>(
        group, FADE_DURATION, [start, target](Engine::Ref<Engine::CanvasGroup>& g, float p) {
            g->SetAlpha(start + (target - start) * p);
        });
    co_await Async(tween);
}

// Runs the async action first, if there is one, then the plain callback, then dismisses. A failed
// async action skips the last two and brings the buttons back, so the user can try again. The
// caller must pass a live dialog.
Engine::Task<void> SimpleDialog::DoClick(Engine::Ref<SimpleDialog> self, int buttonIndex,
                                         std::function<void()> callback,
                                         std::function<Engine::Task<void>()> callbackAsync,
                                         std::string asyncText) {
    if (callbackAsync) {
        // Input is blocked before the first wait, so a second click cannot start the action again
        // during the fade.
        self->SetInputEnabled(false);
        if (self->useCloseButton && self->closeButton) self->closeButton->GetGameObject().SetActive(false);
        if (auto* waiting = self->waitingTextField.Get()) {
            waiting->SetText(Engine::RichText::Escape(asyncText.empty() ? DEFAULT_WAIT_MESSAGE : asyncText));
            waiting->GetGameObject().SetActive(true);
        }
        // Spawned, not awaited, so that the message fades in while the buttons fade out.
        Engine::Spawn(FadeText(self->waitingTextField, 1));
        co_await FadeGroup(self->buttonGroup, 0);

        // The exception is stored because C++ does not allow co_await inside a catch handler, and
        // the recovery below has to wait.
        std::exception_ptr failure;
        try {
            co_await callbackAsync();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (!self) co_return;
            std::string message;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                self->logger.Error("Error while executing async callback for dialog: ", e);
                message = Utils::Extensions::GetMessage(e);
            } catch (...) {
                self->logger.Error("Error while executing async callback for dialog: unknown failure");
            }
            // The message may come from the server: shown as written.
            if (auto* waiting = self->waitingTextField.Get())
                waiting->SetText(Engine::RichText::Escape(message));
            // Keeps the error message readable for a while before the buttons return. The dialog
            // may be destroyed during this or the following fade, hence the test after each.
            co_await Async(Tasks::Wait(self->ErrorWaitTime));
            if (!self) co_return;
            Engine::Spawn(FadeGroup(self->buttonGroup, 1));
            co_await FadeText(self->waitingTextField, 0);
            if (!self) co_return;
            if (auto* waiting = self->waitingTextField.Get()) waiting->GetGameObject().SetActive(false);
            if (self->useCloseButton && self->closeButton) self->closeButton->GetGameObject().SetActive(true);
            self->SetInputEnabled(true);
            co_return;
        }
        if (!self) co_return;
    }
    if (callback) callback();
    // Tested again because the callback may itself have destroyed the dialog.
    if (self) self->DismissWithButton(buttonIndex);
}

// Takes the button's position in the data, or -1 for closing without a choice.
void SimpleDialog::DismissWithButton(int index) {
    View::Dismiss();
    SelectionTaskSource.TrySetResult(index);
}

// Drops the click handlers together with the callbacks they captured.
void SimpleDialog::OnDialogDestroyed() {
    clickSubscriptions.clear();
    closeSubscription.Reset();
}

void SimpleDialog::OnDestroy() {
    View::OnDestroy();
    OnDialogDestroyed();
    // Destroyed before a choice: the choice is "closed".
    SelectionTaskSource.TrySetResult(-1);
}

}  // namespace Quorvel::Common::Views
