/*
 * Feeds recent winnings into the generic feed view: GetPayload reads the list from the shared
 * value service found in OnCreated, and SetData fills one cell from one entry of Users.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardWinningsFeedView.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"

namespace Quorvel::Common::Components {

void LeaderboardWinningsFeedView::OnCreated() {
    LeaderboardFeedView::OnCreated();
    sharedValueService = Services::ServiceLocator::Get<Services::SharedValueService>();
}

Engine::Task<Networking::NWFeedItems> LeaderboardWinningsFeedView::GetPayload() {
    if (!sharedValueService) throw std::runtime_error("no shared value service");
    co_return co_await sharedValueService->Get<Networking::NWFeedItems>(
        Services::SharedValueKeys::FEED_WINNINGS(), false);
}

void LeaderboardWinningsFeedView::SetData(int index, Views::WinningsFeedDataCell& cell) {
    // A copy, because it is moved into the cell below while Users must keep its entry.
    auto item = Users[static_cast<std::size_t>(index)];
    TakeRecentPicture(item.Username, item.PictureURL);
    auto data = ViewData.find(Current);
    // Worked out before the item is moved away. The player's own row gets no click handler and is
    // not interactive.
    const bool mine = IsPlayer(item.Username);
    Views::WinningsFeedDataCell::OnClickDelegate click;
    if (!mine) click = [](const Networking::NWWinningsFeedItem& u) { OpenPvpScreen(u); };
    // The cell may keep the replay callback longer than the view lives, so the callback tests this
    // reference first.
    Engine::Ref<LeaderboardWinningsFeedView> self(this);
    cell.Populate(
        std::move(item), data != ViewData.end() ? data->second.ScoreRenderMethod : ValueSetDelegate{},
        std::move(click), !mine, defaultPlayerSprite, [self](const Networking::NWWinningsFeedItem& i) {
            if (self) self->ReplayMatch(i);
        });
}

void LeaderboardWinningsFeedView::KillOwnTasks() {
    Sequencing::Tasks::KillActiveTasksForSource();
}

}  // namespace Quorvel::Common::Components
