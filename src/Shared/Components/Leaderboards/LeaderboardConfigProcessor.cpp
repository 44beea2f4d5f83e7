/*
 * Spreads a list of mode configurations over the selector, the two views and the type map. Each
 * mode adds its pill first, then registers the leaderboard types it covers with the view its
 * ViewType names. A mode with neither a type nor tabs stops the run with an exception, and what
 * was added before it stays added.
 */
#include <boost/describe/enum_to_string.hpp>
#include <stdexcept>

#include "src/Shared/Components/Leaderboards/LeaderboardConfig.h"
#include "src/Shared/Utils/Format.h"

namespace Quorvel::Common::Components {

void LeaderboardConfigProcessor::Process(const std::vector<LeaderboardConfig::ModeConfigData>& modeConfigs,
                                         LeaderboardTypeSelector& typeSelector,
                                         LeaderboardView<RankedViewData>* rankedViewController,
                                         LeaderboardView<FeedViewData>* feedViewController,
                                         std::map<LeaderboardType, LeaderboardViewBase*>& viewControllers) {
    for (const auto& mode : modeConfigs) {
        typeSelector.Add(mode.SelectorConfig);
        // Shared by the pill and tab cases below. When a type occurs twice, the later ranked or
        // feed mode overwrites the map entry.
        auto add = [&](LeaderboardType type) {
            switch (mode.Type) {
                case LeaderboardConfig::ViewType::Feed:
                    if (feedViewController)
                        feedViewController->Add(type, mode.FeedViewConfig.value_or(FeedViewData{}));
                    // Written even when the view is null, so a lookup can find the type and still
                    // get no view.
                    viewControllers[type] = feedViewController;
                    break;
                case LeaderboardConfig::ViewType::Ranked:
                    if (rankedViewController) rankedViewController->Add(type, mode.RankedViewConfig);
                    viewControllers[type] = rankedViewController;
                    break;
                case LeaderboardConfig::ViewType::Unknown:
                    break;
            }
        };
        const auto& selector = mode.SelectorConfig;
        // The pill's own type wins: tabs are looked at only when it is unknown, and then each
        // tab's type is added.
        if (selector.PillLeaderboardType != LeaderboardType::unknown) {
            add(selector.PillLeaderboardType);
        } else if (!selector.TabContent.empty()) {
            for (const auto& tab : selector.TabContent) add(tab.Type);
        } else {
            throw std::invalid_argument(Utils::Format("Mode Config is in incorrect format for PillType '{0}'",
                                                      static_cast<int>(selector.Type)));
        }
    }
}

}  // namespace Quorvel::Common::Components
