/*
 * Pops a panel in and out by scaling its content, and guards when its button may be pressed.
 * Texts, label and handler are set first; AnimateIn then opens a selection, which
 * HandleButtonPressed completes and SelectionTask awaits. Setting the label or the handler
 * disables the button, so both belong before AnimateIn, which enables it again after its delay. A
 * text line can hold a countdown component, which is removed before plain text is written.
 */
#include "src/Games/Scene/InGamePopupPanel.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Services/UITimerCountdown.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::FutureRef;
using Quorvel::Common::Sequencing::Tasks;

void InGamePopupPanel::OnCreated() {
    SetInteractive(false);
    // A hidden panel lets touches through to the game below.
    if (panel) panel->SetBlocksRaycasts(false);
    // Only x and y shrink to 0, the same scale AnimateOut ends on, so the first AnimateIn grows
    // from the same state as later ones.
    if (content) content->SetLocalScale({0, 0, 1});
    if (button) {
        Engine::Ref<InGamePopupPanel> self(this);
        pressed = button->OnClick().Add([self] {
            if (self) self->HandleButtonPressed();
        });
    }
    if (messageTopText) messageTopText->GetGameObject().SetActive(false);
}

namespace {

using Quorvel::Common::Services::UITimerCountdown;

// Clearing the config's TextField cuts the tie to the line immediately. Otherwise a countdown
// awaiting destruction could still write over the text set right after this call.
void StopCountdown(Engine::Text& line) {
    for (auto* countdown : line.GetGameObject().GetComponents<UITimerCountdown>()) {
        // Detached at once: it goes only at the end of the frame.
        if (const auto& config = countdown->TimerConfig()) config->TextField = nullptr;
        Engine::GameObject::Destroy(countdown);
    }
}

void StartCountdown(Engine::Text& line, const std::string& textFormat, Engine::DateTime until) {
    auto time = Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Services::ITimeService>();
    // With no time service registered, the countdown gets one of its own.
    if (!time) time = std::make_shared<Quorvel::Common::Services::TimeService>();
    auto config = Quorvel::Common::Services::CreateUICountdown(line.GetGameObject(), until, time);
    config->WithTextFormat(textFormat)
        .WithTextField(&line)
        .WithTimeFormat(Quorvel::Common::Services::TimeFormat::TimedUserActions)
        .StartCountdown();
    line.GetGameObject().SetActive(true);
}

}  // namespace

void InGamePopupPanel::SetMessageTopText(const std::string& text) {
    if (!messageTopText) return;
    StopCountdown(*messageTopText);
    messageTopText->SetText(text);
    messageTopText->GetGameObject().SetActive(true);
}

void InGamePopupPanel::SetMessageBottomText(const std::string& text) {
    if (!messageBottomText) return;
    StopCountdown(*messageBottomText);
    messageBottomText->SetText(text);
}

void InGamePopupPanel::SetMessageTopText(const std::string& textFormat, Engine::DateTime until) {
    if (messageTopText) StartCountdown(*messageTopText, textFormat, until);
}

void InGamePopupPanel::SetMessageBottomText(const std::string& textFormat, Engine::DateTime until) {
    if (messageBottomText) StartCountdown(*messageBottomText, textFormat, until);
}

void InGamePopupPanel::SetButtonText(const std::string& text) {
    SetInteractive(false);
    // An empty label hides the whole options object, giving a panel with text only.
    if (options) options->SetActive(!text.empty());
    if (button) button->SetLabel(text);
}

void InGamePopupPanel::SetButtonHandler(std::function<void()> handler) {
    SetInteractive(false);
    onButtonClicked = std::move(handler);
}

void InGamePopupPanel::HandleButtonPressed() {
    SetInteractive(false);
    // The handler is moved out and cleared before it runs, so it fires once, and a new handler it
    // installs through SetButtonHandler is not wiped afterwards.
    auto handler = std::move(onButtonClicked);
    onButtonClicked = nullptr;
    if (handler) handler();
    if (selectionTaskSource) selectionTaskSource->TrySetResult(true);
}

FutureRef<> InGamePopupPanel::AnimateIn() {
    SetInteractive(false);
    FutureRef<> tween;
    if (IsActive || !content) {
        tween = Tasks::EmptyTween();
    } else {
        IsActive = true;
        if (panel) panel->SetBlocksRaycasts(true);
        selectionTaskSource.emplace();
        tween = Tasks::Scale(*content, {1, 1, 1}, SCALE_TIME);
    }
    Engine::Ref<InGamePopupPanel> self(this);
    tween->Then([self] {
        if (!self) return;
        Tasks::Wait(BUTTON_DELAY)->Then([self] {
            if (self) self->SetInteractive(true);
        });
    });
    return tween;
}

FutureRef<> InGamePopupPanel::AnimateOut() {
    SetInteractive(false);
    if (!IsActive || !content) return Tasks::EmptyTween();
    auto tween = Tasks::Scale(*content, {0, 0, 1}, SCALE_TIME);
    Engine::Ref<InGamePopupPanel> self(this);
    // The panel counts as active and blocks touches until the scaling is over, so no tap reaches
    // the game through a panel still in view.
    tween->Then([self] {
        if (!self) return;
        self->IsActive = false;
        if (self->panel) self->panel->SetBlocksRaycasts(false);
    });
    return tween;
}

Engine::Task<bool> InGamePopupPanel::SelectionTask() {
    // Asked before any AnimateIn, it creates the source itself so that there is something to
    // await.
    if (!selectionTaskSource) selectionTaskSource.emplace();
    auto source = *selectionTaskSource;  // a later AnimateIn may open a new selection meanwhile
    co_return co_await source;
}

}  // namespace Quorvel::Games::Common
