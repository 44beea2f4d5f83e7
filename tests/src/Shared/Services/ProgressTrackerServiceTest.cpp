/*
 * Feeds goal lists to a ProgressTrackerService and checks the number it puts on the badge of the
 * "ArcadeScreen" button and the season name it keeps. The service asks a callable for the bar, so
 * a test can give it a bar with the button, one without it, or no bar.
 */
#include <gtest/gtest.h>

#include <map>

#include "src/Shared/Services/Implementations/ProgressTrackerService.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Networking::NWUserGoal;
using State = NWUserGoal::GoalState;

namespace {

struct Badge : INotificationBadge {
    // Empty until the first Set, which tells an untouched badge from one set to 0.
    std::optional<int> count;
    void Set(int c) override { count = c; }
    bool Shown() const { return count && *count >= 1; }
};

struct Bar : IBarButtonBadges {
    std::map<std::string, Badge> badges;
    // Looks up with find, so asking for a missing button gives null and does not create it.
    INotificationBadge* GetBarButtonBadge(const std::string& key) override {
        auto it = badges.find(key);
        return it == badges.end() ? nullptr : &it->second;
    }
};

Networking::NWUserObjectives Objectives(std::vector<std::pair<int, State>> goals,
                                        std::optional<std::string> season) {
    Networking::NWUserObjectives o;
    o.SeasonName = std::move(season);
    o.Goals = Quorvel::List<NWUserGoal>::Empty();
    for (auto [id, state] : goals) {
        NWUserGoal g;
        g.Id = id;
        g.ActiveState = state;
        o.Goals.Add(g);
    }
    return o;
}

}  // namespace

TEST(ProgressTrackerService, CountsCompleteGoalsWithARealIdOnTheGoalsBadge) {
    Bar bar;
    // The lookup alone adds the button, with its count still unset.
    bar.badges["ArcadeScreen"];
    ProgressTrackerService service([&] { return &bar; });
    EXPECT_EQ(service.ActiveSeasonName(), "Season");
    struct Case {
        std::vector<std::pair<int, State>> goals;
        int badge;
    };
    // Only Complete goals with a nonzero id count: in the second row id 0 is skipped, leaving 1.
    // One service runs all rows, so each update must replace the former count, not add to it.
    const Case cases[] = {
        {{{1, State::Complete}, {2, State::Complete}, {3, State::Claimed}, {4, State::Active}}, 2},
        {{{0, State::Complete}, {5, State::Complete}}, 1},
        {{{1, State::Claimed}, {2, State::Locked}}, 0},
    };
    for (const auto& c : cases) {
        service.ProgressTrackersUpdated(Objectives(c.goals, "Spring"));
        EXPECT_EQ(bar.badges["ArcadeScreen"].count, c.badge);
    }
    EXPECT_FALSE(bar.badges["ArcadeScreen"].Shown());
    EXPECT_EQ(service.ActiveSeasonName(), "Spring");
}

TEST(ProgressTrackerService, WithoutTheGoalsButtonOnlyTheSeasonChanges) {
    Bar bar;
    bar.badges["HomeScreen"];
    ProgressTrackerService service([&] { return &bar; });
    service.ProgressTrackersUpdated(Objectives({{1, State::Complete}}, "Autumn"));
    EXPECT_EQ(service.ActiveSeasonName(), "Autumn");
    EXPECT_FALSE(bar.badges["HomeScreen"].count);
    // No bar at all is accepted too, and a missing season name turns into an empty string, not the
    // initial "Season".
    ProgressTrackerService barless([] { return nullptr; });
    barless.ProgressTrackersUpdated(Objectives({{1, State::Complete}}, std::nullopt));
    EXPECT_EQ(barless.ActiveSeasonName(), "");
}
