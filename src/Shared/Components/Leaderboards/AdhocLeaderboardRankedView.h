#pragma once
// AdhocLeaderboardRankedView: the ranking of one tournament (the tournament
// screen's ranked view). It shows the rows of the event's leaderboard as
// soon as they arrive. While the event runs and the board lists fewer rows
// than the event has players (and fewer than 20), it reads the board again,
// forced, every REFETCH_INTERVAL_MS, at most MAX_REFETCHES times, showing
// each answer; after that the board is read again only when the screen
// refreshes the view. A new load ends the refetches of the one before.
//
// A load that ends within MINIMUM_DISPLAY_TIME keeps the loading object up
// for that whole time after it. One load at a time; failures are logged and
// uploaded, with no dialog, and input is given back in every case.

#include <cstdint>
#include <string>

#include "src/Shared/Components/Leaderboards/LeaderboardRankedView.h"
#include "src/Shared/Components/Leaderboards/RankedDataCell.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"

namespace Quorvel::Common::Services {
class SpecialEventsService;
class IScopedExecutionService;
}  // namespace Quorvel::Common::Services

namespace Quorvel::Common::Components {

class AdhocLeaderboardRankedView : public LeaderboardRankedView {
public:
    static constexpr int MINIMUM_DISPLAY_TIME = 450;
    static constexpr int REFETCH_INTERVAL_MS = 3000;
    static constexpr int MAX_REFETCHES = 5;
    static constexpr std::size_t COMPLETE_ROWS = 20;

    Engine::Ref<Engine::GameObject> loading;

    void SetData(std::string eventId) { specialEventId = std::move(eventId); }
    const std::string& SpecialEventId() const { return specialEventId; }
    bool IsBusy() const { return isBusy; }
    bool Refetching() const { return refetching; }

    void Disable() override { GetGameObject().SetActive(false); }
    Engine::Task<void> PopulateLeaderboard(LeaderboardType type, bool force) override;
    void ListSetData(int index, Engine::GameObject& item) override;

    // Whether the event's board may still be missing rows.
    static bool IsIncomplete(const Networking::NWLeaderboard& board, const Networking::NWSpecialEvent& event,
                             Engine::DateTime nowUtc);

protected:
    void OnCreated() override;
    void OnDestroy() override;

private:
    void ShowRows(const Networking::NWLeaderboard& board);
    Engine::Task<void> Refetch(std::uint64_t generation);
    Engine::Task<void> FillRow(Engine::Ref<RankedDataCell> cell, Networking::NWLeaderboardUser user);
    Engine::DateTime UtcNow() const;

    std::shared_ptr<Services::SpecialEventsService> specialEventsService;
    std::shared_ptr<Services::IScopedExecutionService> scopes;
    Networking::NWSpecialEvent specialEvent;
    std::string specialEventId;
    bool isBusy = false;
    bool refetching = false;
    std::uint64_t loadGeneration = 0;
};

}  // namespace Quorvel::Common::Components
