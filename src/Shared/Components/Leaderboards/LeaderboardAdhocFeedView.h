#pragma once
// LeaderboardAdhocFeedView: the eliminations of one tournament (the
// tournament screen's feed), read through the special events service. A
// load that ends within MINIMUM_DISPLAY_TIME keeps the loading object up for
// that whole time after it. Watching a game from the feed leaves the
// tournament screen's group first.

#include <memory>
#include <string>

#include "src/Shared/Components/Leaderboards/AdhocEventFeedDataCell.h"
#include "src/Shared/Components/Leaderboards/LeaderboardFeedView.h"

namespace Quorvel::Common::Services {
class SpecialEventsService;
}

namespace Quorvel::Common::Components {

class LeaderboardAdhocFeedView
    : public LeaderboardFeedView<AdhocEventFeedDataCell, Networking::NWAdhocEventFeedItem> {
public:
    static constexpr int MINIMUM_DISPLAY_TIME = 250;
    Engine::Ref<Engine::GameObject> loading;

    void SetData(std::string eventId) { specialEventId = std::move(eventId); }
    void Disable() override { GetGameObject().SetActive(false); }
    Engine::Task<void> PopulateLeaderboard(LeaderboardType type, bool force) override;
    void ReplayMatch(const Networking::NWUserFeedItem& feedData) override;

protected:
    void OnCreated() override;
    Engine::Task<Networking::NWFeedItems> GetPayload() override;
    void SetData(int index, AdhocEventFeedDataCell& cell) override;
    void KillOwnTasks() override;
    std::optional<std::string> ReplayEventId() const override { return specialEventId; }

private:
    std::shared_ptr<Services::SpecialEventsService> specialEventsService;
    std::string specialEventId;
};

}  // namespace Quorvel::Common::Components
