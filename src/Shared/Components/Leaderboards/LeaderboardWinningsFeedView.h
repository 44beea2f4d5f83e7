/*
 * Binds the generic feed view to the winnings cell and item types, and overrides the steps in
 * which this feed differs: service lookup, fetching, filling a row and ending its tasks.
 */
#pragma once
// LeaderboardWinningsFeedView: the recent-winnings feed of the leaderboard
// screen, read through the shared-value cache (15 minutes).

#include <memory>

#include "src/Shared/Components/Leaderboards/LeaderboardFeedView.h"
#include "src/Shared/Networking/Records/NWWinningsFeedItem.h"
#include "src/Shared/Views/Cells/WinningsFeedDataCell.h"

namespace Quorvel::Common::Services {
class SharedValueService;
}

namespace Quorvel::Common::Components {

class LeaderboardWinningsFeedView
    : public LeaderboardFeedView<Views::WinningsFeedDataCell, Networking::NWWinningsFeedItem> {
public:
    // Set in OnCreated; GetPayload throws while it is null.
    std::shared_ptr<Services::SharedValueService> sharedValueService;

protected:
    void OnCreated() override;
    Engine::Task<Networking::NWFeedItems> GetPayload() override;
    void SetData(int index, Views::WinningsFeedDataCell& cell) override;
    void KillOwnTasks() override;
};

}  // namespace Quorvel::Common::Components
