#pragma once
// MatchmakingLevelButtonsView: draws a stake-range control (the lowest or
// the highest stake level) as a down button, the stake label and an up
// button in a row, with a line for a message to the player below them. It
// owns the control and its two button states. Each frame the drawn buttons
// follow their states (on, off, label tint, disabled alpha) and the label
// shows the control's text at its opacity. When a save fails, the message
// line tells the player; the next save clears it.

#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "src/Shared/Components/Levels/MatchmakingLevelButtons.h"
#include "src/Shared/Components/StepButton.h"
#include "src/Shared/Components/Steppers/StepButtonBinding.h"

namespace Engine {
class Text;
}

namespace Quorvel::Common::Components {

class ImageLabelButton;

class MatchmakingLevelButtonsView : public Engine::Component {
public:
    enum class Bound { Lowest, Highest };

    // Builds the control of `size` under `parent`.
    static MatchmakingLevelButtonsView* Create(Engine::GameObject* parent, Bound bound,
                                               std::shared_ptr<Networking::INetworkApi> networkApi,
                                               Engine::Vector2 size);

    BaseMatchmakingButtons& Controls() { return *controls_; }
    ImageLabelButton& UpButton() { return *up_->Button(); }
    ImageLabelButton& DownButton() { return *down_->Button(); }
    Engine::Text& LevelText() { return *text_; }
    Engine::Text& MessageText() { return *message_; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Sync();

    StepButton upState_, downState_;
    std::unique_ptr<BaseMatchmakingButtons> controls_;
    std::optional<StepButtonBinding> up_, down_;
    Engine::Text* text_ = nullptr;
    Engine::Text* message_ = nullptr;
    Engine::Subscription saveFailed_;
    bool wasSaving_ = false;
};

}  // namespace Quorvel::Common::Components
