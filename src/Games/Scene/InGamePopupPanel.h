#pragma once
// InGamePopupPanel: the option panel the match pops up around a round: one
// or two lines of text and an optional button, whose press is reported both
// to a handler and as the awaitable selection. Each AnimateIn from hidden
// opens a new selection; the button becomes usable 0.2 s after the panel is
// in, and a press disables it again until the next AnimateIn.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

class InGamePopupPanel : public Engine::Component {
public:
    static constexpr float SCALE_TIME = 0.25f;
    static constexpr float BUTTON_DELAY = 0.2f;

    Engine::Ref<Engine::CanvasGroup> panel;
    Engine::Ref<Engine::Transform> content;
    Engine::Ref<Quorvel::Common::Components::GradientButton> button;
    Engine::Ref<Engine::GameObject> options;
    Engine::Ref<Engine::Text> messageTopText;
    Engine::Ref<Engine::Text> messageBottomText;
    bool IsActive = false;

    // Once its parts are set: the button disabled, the panel shrunk away,
    // the top line hidden, and presses listened to.
    void OnCreated();
    void SetMessageTopText(const std::string& text);
    void SetMessageBottomText(const std::string& text);
    // A live countdown to `until` on the line: `textFormat`'s {0} takes the
    // time left as timed actions show it ("1m 30s", "NO TIME" once past);
    // it refreshes every second and stops at the end. A plain text written
    // to the line later ends the countdown.
    void SetMessageTopText(const std::string& textFormat, Engine::DateTime until);
    void SetMessageBottomText(const std::string& textFormat, Engine::DateTime until);
    void SetButtonText(const std::string& text);
    void SetButtonHandler(std::function<void()> onButtonClicked);
    void HandleButtonPressed();
    Quorvel::Common::Sequencing::FutureRef<> AnimateIn();
    Quorvel::Common::Sequencing::FutureRef<> AnimateOut();
    // Completes with true on a press; exists from the first AnimateIn on.
    Engine::Task<bool> SelectionTask();
    bool ButtonInteractive() const { return button && button->Interactive(); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void SetInteractive(bool interactive) {
        if (button) button->SetInteractive(interactive);
    }
    std::function<void()> onButtonClicked;
    std::optional<Engine::TaskCompletionSource<bool>> selectionTaskSource;
    Engine::Subscription pressed;
};

}  // namespace Quorvel::Games::Common
