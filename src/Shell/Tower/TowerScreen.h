#pragma once
// TowerScreen ("TowerScreen"): the shell screen of the tower: the ladder
// (TowerListController), the balance widget with its zero-balance panel, the
// surge panel, the invite and first-week prize buttons.
//
// What it does on arrival, by its ShellTransitionData:
//   a finished match      replays it: ladder and balance first laid out as
//                         before the match (stake held), then, after the
//                         summary on top has closed, both move to the new
//                         balance (waits of 200, 500 and 500 ms) and the
//                         ladder zooms back in;
//   a pending play        ("waiting_opponent", "confirmed", "playing") holds
//                         the screen behind the loading screen: a running
//                         match is loaded, a waiting request is cancelled,
//                         and the user is re-checked with a backoff; a
//                         finished session counts as resolved;
//   otherwise             the account check: a zero balance deactivates the
//                         ladder behind the zero-balance panel.
// A level's play button (MatchInfo::OnSelect) becomes a tower match request
// on the matchmaking screen, after the one-time risk warning.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/PLAYER_STATUS.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shell/Ftue/FtueController.h"
#include "src/Shell/Tower/TowerState.h"
#include "src/Shell/Tower/ZeroBalancePanel.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Text;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GradientButton;
class ImageButton;
}  // namespace Quorvel::Common::Components

namespace Quorvel::Shell::Tower {

class BalanceController;
class MatchInfo;
class TowerListController;

class TowerScreen : public Common::Views::ScreenView<std::shared_ptr<ShellTransitionData>> {
public:
    using PLAYER_STATUS = Common::Networking::PLAYER_STATUS;
    static constexpr const char* TEMPLATE_KEY = "TowerScreen";
    static constexpr const char* HAS_SHOWN_RISK_DIALOG_KEY = "HasShownRiskDialog";
    static constexpr const char* RISK_TITLE = "Are you sure?";
    static constexpr const char* RISK_TEXT =
        "You can choose to risk less of your balance and play at lower levels if you want to make your "
        "balance last "
        "a bit longer.";
    static constexpr const char* LOADING_TEXT = "Quorveling...";

    struct ColorPair {
        Engine::Color first, second;
    };

    // ---- designer data
    float defaultAnimationDuration = 0.3f;
    BalanceController* balanceController = nullptr;
    TowerListController* listController = nullptr;
    std::optional<std::string> towerBackgroundMusic;
    Common::Components::GradientButton* inviteButton = nullptr;
    Engine::CanvasGroup* inviteCanvasGroup = nullptr;
    Common::Components::ImageButton* dailyPrizeButton = nullptr;
    Engine::GameObject* dailyPrizeParticles = nullptr;
    Engine::Text* dailyPrizeStatusText = nullptr;
    Common::Components::SpecialEventPanel* specialEventPanel = nullptr;
    Engine::CanvasGroup* specialEventPanelCanvas = nullptr;
    Engine::Text* specialEventUserScoreText = nullptr;
    Engine::UIGradient* backgroundGradient = nullptr;
    ColorPair PrimaryPair{Engine::Color::FromRgba32(70, 40, 150), Engine::Color::FromRgba32(22, 18, 60)};
    ColorPair SecondaryPair{Engine::Color::FromRgba32(60, 60, 72), Engine::Color::FromRgba32(20, 20, 28)};
    std::int64_t minRiskAmount = 32;
    std::int64_t maxRiskAccount = 64;

    // ---- state
    Shell::Tower::TowerState TowerState() const { return towerState; }
    std::int64_t LastKnownBalance() const { return lastKnownBalance; }
    static bool HasShownRiskDialog();
    static void SetHasShownRiskDialog(bool value);

    void OnStart() override;
    void SetInputEnabled(bool value) override;
    void Activate() override;

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    Engine::Task<void> HandleExternalState();
    Engine::Task<void> HoldUserInteraction(PLAYER_STATUS status);
    Engine::Task<bool> AttemptToResolveWithGameLoad(PLAYER_STATUS status);
    Engine::Task<bool> AttemptToCancelMatchmakingForUser(PLAYER_STATUS status);
    Engine::Task<std::pair<bool, std::exception_ptr>> CheckUserStatus();
    Engine::Task<bool> RouteBasedOnStatus(PLAYER_STATUS status);
    void SetupGameResults(const Games::Common::GameExitTransitionData& gameData);
    Engine::Task<void> CleanupGameResults();
    Engine::Task<void> Reactivate();
    Engine::Task<void> Refresh();
    Engine::Task<void> CheckAccountAsync(bool immediate, bool balanceChanged);
    void CheckAccount(bool immediate, bool balanceChanged);
    Engine::Task<void> ActivateAsync();
    void SetDeactivated();
    void CheckActionFlags();
    Engine::Task<void> OnLevelSelected(MatchInfo& info);
    void OnZeroBalancePanelStatusChange(ZeroBalancePanel::Status status);
    Engine::Task<void> OnZeroBalancePanelCompleted();
    void OnSpecialEventStatusChanged(Common::Components::SpecialEventPanel::State state);
    void OnSpecialEventBannerClicked();
    void ShowInvite();
    void ShowDailyPrize();
    void SetupDailyPrize(const Common::Networking::NWUser& oldUser,
                         const Common::Networking::NWUser& newUser);
    void ShouldPlayBackgroundMusic(bool isMuted);
    void OnMatchmakingCanceled();
    void PlayTowerMusic(bool always);
    void AnimateGradient(Engine::Color top, Engine::Color bottom);
    Engine::Task<void> Wait(int milliseconds);
    bool PlayerWonStakedMatch() const;
    std::shared_ptr<Games::Common::GameExitTransitionData> ExitData() const;

    Common::Utils::Logger logger{std::string("Quorvel.Common.TowerContext")};
    Shell::Tower::TowerState towerState = Shell::Tower::TowerState::UNKNOWN;
    Engine::Ref<Ftue::FtueController> ftueController;
    std::int64_t lastKnownBalance = 0;
    bool activatedOnce = false;
    Engine::CancellationTokenSource life;
    Engine::Subscription inviteClick, dailyPrizeClick, userChange, levelSelected, muted, panelState,
        panelClick;
};

}  // namespace Quorvel::Shell::Tower
