#pragma once
// LeaderboardTypeSelector: the pill row (and, for pills with tabs, the tab
// row) of a leaderboard screen; it reports the chosen LeaderboardType.
//
//     selector->Add(Config(LeaderboardType::activity, PillType::Activity, {"FEED", color}));
//     selector->Add(Config(PillType::Winnings, {"MONEY WON", color}, {{winningsToday, "TODAY"}, ...}));
//     selector->OnTypeSelected.Add([](LeaderboardType t) { ... });
//     selector->SetState(LeaderboardType::winningsThisWeek);
//
// A tap on a pill with tabs rebuilds the tab row and selects its first tab
// (one OnTypeSelected); a pill chosen by code (SetState) selects no tab
// itself: SetState then selects the asked tab. Choosing what is already
// chosen raises nothing. Invalid pills, tabs and types are logged at Error
// and change nothing.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "src/Shared/Components/Selectors/PillController.h"
#include "src/Shared/Components/Selectors/TabController.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

class LeaderboardTypeSelector : public Engine::Component {
public:
    using LeaderboardType = Networking::LeaderboardType;
    enum class PillType {
        Unknown = 0,
        Balance = 1,
        Surge = 2,
        Donations = 3,
        Winnings = 4,
        Activity = 5,
        AdhocTop = 6,
        AdhocFeed = 7,
        LoyaltyPoints = 8,
        CashOuts = 9,
    };
    struct LeaderboardTypeAndLabel {
        LeaderboardType Type = LeaderboardType::unknown;
        std::string Label;
    };
    class Config {
    public:
        Config(LeaderboardType pillLeaderboardType, PillType pillType, PillContent pillContent);
        Config(PillType pillType, PillContent pillContent, std::vector<LeaderboardTypeAndLabel> tabContent);

        PillContent PillContent_;
        LeaderboardType PillLeaderboardType = LeaderboardType::unknown;
        PillType Type = PillType::Unknown;
        std::vector<LeaderboardTypeAndLabel> TabContent;

        bool HasTab(LeaderboardType type) const;
    };
    struct State {
        PillType PillType_ = PillType::Unknown;
        LeaderboardType TabType = LeaderboardType::unknown;
    };

    Engine::Ref<PillController<PillType>> pillController;
    Engine::Ref<TabController<LeaderboardType>> tabController;
    Engine::Event<LeaderboardType> OnTypeSelected;

    void Add(const Config& config);
    void SetState(LeaderboardType type);
    void OnInputChanged(bool value);
    const State& CurrentState() const { return state; }
    // The pills in the order they were added.
    const std::vector<PillType>& Pills() const { return order; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnPillValueChanged(PillType newType, bool setByCode);
    void OnTabValueChanged(LeaderboardType newTab, bool setByCode);
    const Config* Find(PillType type) const;

    Utils::Logger logger = Utils::Logger::GetLogger<LeaderboardTypeSelector>();
    State state;
    std::map<PillType, Config> configs;
    std::vector<PillType> order;
    Engine::Subscription pillChanged, tabChanged;
};

}  // namespace Quorvel::Common::Components
