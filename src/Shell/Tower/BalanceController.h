#pragma once
// BalanceController: the player's picture, name and balance at the top of
// the tower. A balance change counts over balanceTweenDuration while the
// widget grows (gain, green) or shrinks (loss, red) against the label's
// scale, with its sound, holds balanceTweenHoldDuration and goes back to the
// default look. SetState focuses (enlarges), hides (fades) or restores it.
// HandlePossibleEmpty puts a ZeroBalancePanel in the placeholder's place
// while the account is 0 (one at a time) and removes it otherwise; the panel
// reports its status to this widget first, then to the caller.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shell/Tower/ZeroBalancePanel.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GraphicButton;
class ProfilePictureAvatar;
}  // namespace Quorvel::Common::Components
namespace Quorvel::Common::Services {
class IAssetService;
}
namespace Quorvel::Common::Views {
class ScreenManager;
}

namespace Quorvel::Shell::Tower {

class BalanceController : public Engine::Component {
public:
    enum class State { DEFAULT = 0, FOCUSED = 1, HIDDEN = 2 };
    static constexpr const char* SETTINGS_SCREEN = "SettingsScreen";

    struct TweenProps {
        BalanceController* Controller = nullptr;
        std::int64_t StartingAmount = 0;
        std::int64_t PenniesAmount = 0;
        Engine::Vector2 StartingSize{1, 1};
        Engine::Vector2 FinalSize{1, 1};
        Engine::Color FinalColor = Engine::Color::White();
    };

    // ---- tuning
    float balanceHeightGained = 1.5f, balanceHeightLost = 0.625f, balanceHeightFocused = 1.125f,
          blanceHeightDefault = 1;
    float balanceTweenDuration = 0.2f;
    Common::Utils::EaseType BalanceTweenEase = Common::Utils::EaseType::CubicEaseInOut;
    float balanceTweenHoldDuration = 0.96f;
    Engine::Color BalanceGainColor = Engine::Color::FromRgba32(0, 255, 0, 255);
    Engine::Color BalanceLostColor = Engine::Color::FromRgba32(255, 0, 0, 255);
    Engine::Color BalanceDefaultColor = Engine::Color::FromRgba32(255, 255, 255, 255);
    std::string zeroBalancePanelTemplate = ZeroBalancePanel::TEMPLATE_KEY;
    Engine::RectTransform* zeroBalancePanelPlaceholder = nullptr;
    Engine::Text* usernameTextField = nullptr;
    Engine::Text* amountTextField = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    std::optional<std::string> gainBalanceSFX, loseBalanceSFX;
    Engine::RectTransform* RectTransform = nullptr;
    Common::Components::ProfilePictureAvatar* ProfilePicture = nullptr;
    Common::Components::GraphicButton* balanceButton = nullptr;

    State CurrentState() const { return currentState; }
    ZeroBalancePanel* Panel() const { return zeroBalancePanel.Get(); }
    std::int64_t CurrentBalance() const { return currentBalance; }

    Common::Sequencing::FutureRef<> SetBalanceAmount(std::int64_t penniesAmount, bool immediate);
    Common::Sequencing::FutureRef<> SetState(State newState, bool immediate);
    bool HandlePossibleEmpty(std::function<void(ZeroBalancePanel::Status)> panelStatusCallback);
    void SetUsername(const std::string& newUsername);
    void OpenSettingsScreen();
    void RefreshBalanceAsync(bool immediate);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnUserChanged(const Common::Networking::NWUser& oldUser, const Common::Networking::NWUser& newUser);
    void OnZeroBalancePanelStatusChange(ZeroBalancePanel::Status status);
    void ShowAmount(std::int64_t amount);
    void LoadPicture(const std::string& url);
    void DestroyPanel();

    State currentState = State::DEFAULT;
    std::int64_t currentBalance = -1;
    Engine::Ref<ZeroBalancePanel> zeroBalancePanel;
    std::shared_ptr<Common::Services::IAssetService> assetService;
    std::shared_ptr<Common::Views::ScreenManager> screenManager;
    std::string pictureUrl;
    Engine::Subscription userChange, balanceClick;
    Common::Sequencing::FutureRef<> balanceTween;
};

}  // namespace Quorvel::Shell::Tower
