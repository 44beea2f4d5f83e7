#include "src/Games/Scene/InGamePopupPanel.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::FutureRef;
using Quorvel::Common::Sequencing::Tasks;

void InGamePopupPanel::OnCreated() {
    SetInteractive(false);
    // A hidden panel lets touches through to the game below.
    if (panel) panel->SetBlocksRaycasts(false);
    if (content) content->SetLocalScale({0, 0, 1});
    if (button) {
        Engine::Ref<InGamePopupPanel> self(this);
        pressed = button->OnClick().Add([self] {
            if (self) self->HandleButtonPressed();
        });
    }
    if (messageTopText) messageTopText->GetGameObject().SetActive(false);
}

void InGamePopupPanel::SetMessageTopText(const std::string& text) {
    if (!messageTopText) return;
    messageTopText->SetText(text);
    messageTopText->GetGameObject().SetActive(true);
}

void InGamePopupPanel::SetMessageBottomText(const std::string& text) {
    if (messageBottomText) messageBottomText->SetText(text);
}

void InGamePopupPanel::SetButtonText(const std::string& text) {
    SetInteractive(false);
    if (options) options->SetActive(!text.empty());
    if (button) button->SetLabel(text);
}

void InGamePopupPanel::SetButtonHandler(std::function<void()> handler) {
    SetInteractive(false);
    onButtonClicked = std::move(handler);
}

void InGamePopupPanel::HandleButtonPressed() {
    SetInteractive(false);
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
    tween->Then([self] {
        if (!self) return;
        self->IsActive = false;
        if (self->panel) self->panel->SetBlocksRaycasts(false);
    });
    return tween;
}

Engine::Task<bool> InGamePopupPanel::SelectionTask() {
    if (!selectionTaskSource) selectionTaskSource.emplace();
    auto source = *selectionTaskSource;  // a later AnimateIn may open a new selection meanwhile
    co_return co_await source;
}

}  // namespace Quorvel::Games::Common
