#pragma once
// LeaderboardScreen ("LeaderboardScreen", state: the LeaderboardType shown
// first, `unknown` meaning the feed): seven pills over eleven leaderboard
// types, the ranked view (podium, own row, the surge panel) and the winnings
// feed view. On the surge board it offers, once per app run, to turn on
// push notices for the next surge. While a view loads, the screen, its
// raycasters, the pill and tab rows and the bottom bar ignore input.

#include <map>
#include <memory>
#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Leaderboards/LeaderboardConfig.h"
#include "src/Shared/Components/Leaderboards/LeaderboardScreenRankedView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardTypeSelector.h"
#include "src/Shared/Components/Leaderboards/LeaderboardWinningsFeedView.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Services {
class IPushNoteService;
}

namespace Quorvel::Common::Components {

class LeaderboardScreen : public Views::ScreenView<Networking::LeaderboardType> {
public:
    static constexpr const char* PUSH_NOTE_TEXT =
        "Don't miss out! Get notified when the Surge is about to start.";

    std::vector<Engine::Ref<Engine::GraphicRaycaster>> raycasters;
    std::vector<Engine::Color32> activityColors, winningsColors, balanceColors, mostCashoutColors,
        donorColors, surgeColors, loyaltyPointsColors;
    Engine::Ref<Engine::GameObject> winningsContainer, balanceContainer, mostCashoutContainer, donorContainer,
        surgeContainer, loyaltyPointsContainer;
    Engine::Color32 winningsPillTextColor{117, 24, 220, 255}, balancePillTextColor{3, 218, 122, 255},
        mostCashoutPillTextColor{228, 43, 185, 255}, donorPillTextColor{228, 43, 185, 255},
        surgePillTextColor{18, 0, 55, 255}, activityPillTextColor{188, 62, 191, 255},
        loyaltyPointsPillTextColor{228, 43, 185, 255};
    Engine::Ref<Engine::Text> pushNoteText;
    Engine::Ref<Engine::GameObject> pushNoteWidget;
    Engine::Ref<GradientButton> pushNoteYesButton;
    Engine::Ref<ImageLabelButton> pushNoteNoButton;
    Engine::Ref<LeaderboardTypeSelector> typeSelector;
    Engine::Ref<LeaderboardScreenRankedView> rankedViewController;
    Engine::Ref<LeaderboardWinningsFeedView> feedViewController;
    std::shared_ptr<Services::IPushNoteService> pushNoteService;

    LeaderboardViewBase* CurrentView() const { return currentViewController.Get(); }
    const std::map<LeaderboardType, LeaderboardViewBase*>& ViewControllers() const { return viewControllers; }

    void OnStart() override;
    void OnCreated() override;
    void OnTeardown() override;
    void OnTypeSelected(LeaderboardType type);
    void SetInputEnabled(bool value) override;
    void SetupPushNotePrompt();
    void ClosePushNotePrompt();

private:
    std::vector<LeaderboardConfig::ModeConfigData> ModeConfigurations() const;
    Engine::Task<void> SetupPushNotePromptAsync();
    Engine::Task<void> PromptUserForPushNote();

    Utils::Logger logger = Utils::Logger::GetLogger<LeaderboardScreen>();
    Engine::Ref<LeaderboardViewBase> currentViewController;
    std::map<LeaderboardType, LeaderboardViewBase*> viewControllers;
    std::vector<Engine::Subscription> subscriptions;
    Engine::Subscription typeSelected, pushYes, pushNo;
};

}  // namespace Quorvel::Common::Components
