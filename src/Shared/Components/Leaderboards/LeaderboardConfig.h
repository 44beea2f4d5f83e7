#pragma once
// A leaderboard screen describes each pill once as a mode configuration:
// the pill with its type or tabs, and whether the ranked or the feed view
// shows its types, with which view data. LeaderboardConfigProcessor::Process
// turns the list into pills, view data and a map from type to view.

#include <map>
#include <optional>
#include <vector>

#include "src/Shared/Components/Leaderboards/LeaderboardTypeSelector.h"
#include "src/Shared/Components/Leaderboards/LeaderboardView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardViewData.h"

namespace Quorvel::Common::Components {

struct LeaderboardConfig {
    enum class ViewType { Unknown = 0, Ranked = 1, Feed = 2 };

    struct ModeConfigData {
        ModeConfigData(LeaderboardTypeSelector::Config selectorConfig, RankedViewData rankedViewData)
            : Type(ViewType::Ranked),
              SelectorConfig(std::move(selectorConfig)),
              RankedViewConfig(std::move(rankedViewData)) {}
        ModeConfigData(LeaderboardTypeSelector::Config selectorConfig, FeedViewData feedViewConfig)
            : Type(ViewType::Feed),
              SelectorConfig(std::move(selectorConfig)),
              FeedViewConfig(std::move(feedViewConfig)) {}

        ViewType Type;
        LeaderboardTypeSelector::Config SelectorConfig;
        RankedViewData RankedViewConfig;
        std::optional<FeedViewData> FeedViewConfig;
    };
};

class LeaderboardConfigProcessor {
public:
    static void Process(const std::vector<LeaderboardConfig::ModeConfigData>& modeConfigs,
                        LeaderboardTypeSelector& typeSelector,
                        LeaderboardView<RankedViewData>* rankedViewController,
                        LeaderboardView<FeedViewData>* feedViewController,
                        std::map<LeaderboardType, LeaderboardViewBase*>& viewControllers);
};

}  // namespace Quorvel::Common::Components
