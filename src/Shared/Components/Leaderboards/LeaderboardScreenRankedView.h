#pragma once
// LeaderboardScreenRankedView: the ranked view of the leaderboard screen: a
// podium of top cells, the list of the rows after it, the player's own row
// and, for the surge, the special event panel with the last surge's
// winnings. Boards come from the shared-value cache (15 minutes, the surge
// 10 s), so switching tabs does not fetch again within that time.
//
// The player's own entry (podium or list) is not clickable; an empty
// podium place shows the unknown-player picture and "--". A failed fetch
// shows an alert with the failure's message (escaped) and gives input back.

#include <map>
#include <memory>
#include <vector>

#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Colours/ColorScheme.h"
#include "src/Shared/Components/Leaderboards/LeaderboardRankedView.h"
#include "src/Shared/Components/Leaderboards/RankedDataCell.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"

namespace Quorvel::Common::Services {
class SharedValueService;
}

namespace Quorvel::Common::Components {

class LeaderboardScreenRankedView : public LeaderboardRankedView {
public:
    static constexpr const char* LOYALTY_POINTS_DESCRIPTION =
        "Invite a friend and you both earn a Gem when they complete training. Players with the most Gems are "
        "periodically rewarded with drops of cash and crypto! <color=#20F7FF><u>Learn More</u> >";
    static constexpr const char* LAST_SURGE_WINNINGS = "Last Surge Winnings";
    static constexpr const char* FETCH_FAILED_TITLE = "An error occurred during Leaderboard fetch:";

    Engine::Ref<Engine::GameObject> heroesContainer;
    Engine::Ref<Engine::Text> heroTitle, heroBody;
    std::vector<Engine::Ref<RankedDataCell>> topUsers;
    Engine::Ref<RankedDataCell> currentUserCell;
    Engine::Ref<SpecialEventPanel> specialEventPanel;
    Engine::Ref<Engine::Text> previousTitleText, previousAmountText;
    Engine::Ref<GraphicButton> learnMoreButton;
    ColorScheme theme;
    Engine::Ref<Engine::Text> timerText;
    int timerTextSizeDefault = 36, timerTextSizeLoading = 20;
    Engine::Ref<GraphicButton> loyaltyPointsDescription;
    Engine::Ref<Engine::Text> loyaltyPointsDescriptionText;
    std::shared_ptr<Services::SharedValueService> sharedValueService;
    std::map<LeaderboardType, bool> forceUsdMap{
        {LeaderboardType::highestBalance, true},      {LeaderboardType::currentBalance, true},
        {LeaderboardType::surgeScore, true},          {LeaderboardType::mostDonated, true},
        {LeaderboardType::winningsToday, true},       {LeaderboardType::winningsYesterday, true},
        {LeaderboardType::winningsThisWeek, true},    {LeaderboardType::winningsLastWeek, true},
        {LeaderboardType::totalLoyaltyPoints, false}, {LeaderboardType::adHocScore, false},
        {LeaderboardType::mostCashedOut, true}};

    void Disable() override;
    void Enable() override;
    Engine::Task<void> PopulateLeaderboard(LeaderboardType type, bool force) override;
    void ListSetData(int index, Engine::GameObject& item) override;

protected:
    void OnCreated() override;
    void OnDestroy() override;
    std::function<void()> GetSetup(RankedViewSetupType setupType) override;
    void InitializeContainer(const RankedViewData& data) override;
    void ClearLeaderboard() override;

private:
    bool ForceUsd(LeaderboardType type) const;
    void OnSpecialEventStatusChange(SpecialEventPanel::State eventState);
    Engine::Task<void> ShowFetchFailure(std::string message);

    Engine::Subscription panelState, learnMore, loyaltyClick;
};

}  // namespace Quorvel::Common::Components
