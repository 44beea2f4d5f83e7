/*
 * Adds the event id and a minimum loading time to the shared feed view. PopulateLeaderboard wraps
 * the base load, GetPayload supplies the event's items, and SetData fills a cell from one of them.
 * The view can go away during a wait, so PopulateLeaderboard tests self after each one before it
 * uses members.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardAdhocFeedView.h"

#include "engine/core/Runtime.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

void LeaderboardAdhocFeedView::OnCreated() {
    LeaderboardFeedView::OnCreated();
    specialEventsService = Services::ServiceLocator::Get<Services::SpecialEventsService>();
}

Engine::Task<void> LeaderboardAdhocFeedView::PopulateLeaderboard(LeaderboardType type, bool force) {
    Engine::Ref<LeaderboardAdhocFeedView> self(this);
    if (specialEventId.empty()) co_await Engine::Delay(100);
    if (!self) co_return;
    const double started = Engine::Time::UnscaledTime();
    co_await LeaderboardFeedView::PopulateLeaderboard(type, force);
    if (!self) co_return;
    const auto elapsed = static_cast<long>((Engine::Time::UnscaledTime() - started) * 1000.0);
    // A 100 ms load keeps loading up for about 350 ms in total; one of 250 ms or more hides it at
    // once.
    if (elapsed >= 1 && elapsed < MINIMUM_DISPLAY_TIME) co_await Engine::Delay(MINIMUM_DISPLAY_TIME);
    if (self && self->loading) self->loading->SetActive(false);
}

Engine::Task<Networking::NWFeedItems> LeaderboardAdhocFeedView::GetPayload() {
    // A missing service is an error for the caller, not an empty feed.
    if (!specialEventsService) throw std::runtime_error("no special events service");
    co_return co_await specialEventsService->GetSpecialEventFeed(specialEventId);
}

void LeaderboardAdhocFeedView::SetData(int index, AdhocEventFeedDataCell& cell) {
    auto item = Users[static_cast<std::size_t>(index)];
    TakeRecentPicture(item.Username, item.PictureURL);
    TakeRecentPicture(item.EliminatedUsername, item.EliminatedPictureURL);
    // Has to be worked out before item is moved into Populate.
    const bool mine = IsPlayer(item.Username);
    // The replay callback may outlive the view; through the Ref it then does nothing.
    Engine::Ref<LeaderboardAdhocFeedView> self(this);
    Engine::Spawn(cell.Populate(
        std::move(item), [](const Networking::NWAdhocEventFeedItem& u) { OpenPvpScreen(u); }, !mine,
        defaultPlayerSprite,
        [self](const Networking::NWAdhocEventFeedItem& i) {
            if (self) self->ReplayMatch(i);
        }));
}

void LeaderboardAdhocFeedView::ReplayMatch(const Networking::NWUserFeedItem& feedData) {
    if (screenManager) screenManager->DismissCurrentGroup();
    LeaderboardFeedView::ReplayMatch(feedData);
}

void LeaderboardAdhocFeedView::KillOwnTasks() {
    Sequencing::Tasks::KillActiveTasksForSource();
}

}  // namespace Quorvel::Common::Components
