#pragma once
// ProgressTrackerService: takes every goals reply that the goals and home
// screens receive; keeps the season name and sets the goals button's badge
// ("ArcadeScreen" on the bottom bar) to the number of complete goals with a
// real id (1 or more). Without such a button only the name changes.

#include <functional>
#include <string>

#include "src/Shared/Services/IProgressTrackerService.h"

namespace Quorvel::Common::Services {

class ProgressTrackerService final : public IProgressTrackerService {
public:
    static constexpr const char* GOALS_BUTTON_KEY = "ArcadeScreen";

    // Where the bottom bar is found; the one bound as IBarButtonBadges unless given.
    using BarSource = std::function<IBarButtonBadges*()>;
    explicit ProgressTrackerService(BarSource barSource = {}) : barSource(std::move(barSource)) {}

    const std::string& ActiveSeasonName() const override { return activeSeasonName; }
    void ProgressTrackersUpdated(const Networking::NWUserObjectives& userProgressTrackers) override;

private:
    IBarButtonBadges* Bar() const;

    std::string activeSeasonName = "Season";
    BarSource barSource;
};

}  // namespace Quorvel::Common::Services
