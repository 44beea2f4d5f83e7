// The season strip of the goals screen against the local server: each card
// shows its own segment of the cumulative season targets as notches, and
// the box claimed into it fills one step of the active card's segment, for a
// table of seasons (the active card first, last, and behind an empty
// segment of equal targets).

#include "engine/ui/Image.h"
#include "src/Shell/Goals/GoalCardSeason.h"
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"
#include "tests/src/Shell/Goals/GoalsFixture.h"

namespace GoalsTest {
namespace {

struct SeasonCase {
    const char* name;
    int targets[3];            // the cumulative targets of goals 11, 12, 13
    const char* states[3];
    int progress;              // the season's progress, on every card
    int notches[3];
    float fillFrom, fillTo;    // the active card's bar over the box's step
};

const SeasonCase SEASONS[] = {
    {"ActiveFirst", {5, 12, 20}, {"Active", "Locked", "Locked"}, 2, {5, 7, 8}, 2.0f / 5, 3.0f / 5},
    {"ActiveLast", {5, 12, 20}, {"Claimed", "Claimed", "Active"}, 14, {5, 7, 8}, 2.0f / 8, 3.0f / 8},
    // Equal targets leave the middle card no segment: nothing to divide, its bar stays full.
    {"EmptySegment", {5, 5, 20}, {"Claimed", "Active", "Locked"}, 5, {5, 0, 15}, 1.0f, 1.0f},
};

void PrintTo(const SeasonCase& c, std::ostream* os) {
    *os << c.name;
}

class SeasonFillTest : public GoalsFixture, public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(SeasonFillTest, NotchesShowEachSegmentAndTheBoxFillsOneStepOfTheActiveOne) {
    const SeasonCase& c = GetParam();
    DataCopy data;
    for (int k = 0; k < 3; ++k)
        data.EditGoal(11 + k, [&](boost::json::object& g) {
            g["targetValue"] = c.targets[k];
            g["state"] = c.states[k];
            g["progress"] = c.progress;
        });
    StartServer({}, &data);
    auto* screen = OpenGoals();
    ASSERT_TRUE(screen);
    auto* strip = dynamic_cast<SeasonGoalCategoryContainer*>(screen->Containers().at("Training Season"));
    ASSERT_TRUE(strip && strip->BoxProgressAnimator);
    GoalCardSeason* cards[3];
    for (int k = 0; k < 3; ++k) {
        auto found = screen->GoalCards().find(11 + k);
        ASSERT_NE(found, screen->GoalCards().end()) << 11 + k;
        cards[k] = dynamic_cast<GoalCardSeason*>(found->second.Get());
        ASSERT_TRUE(cards[k]);
        EXPECT_EQ(cards[k]->ShownNotches(), c.notches[k]) << "card " << 11 + k;
    }

    const bool complete = host.Run(strip->BoxProgressAnimator->AnimateProgress(std::nullopt), 10);
    EXPECT_FALSE(complete) << "without a claim reply nothing is refreshed";
    EXPECT_NEAR(strip->BoxProgressAnimator->LastFillFrom(), c.fillFrom, 1e-4);
    EXPECT_NEAR(strip->BoxProgressAnimator->LastFillTo(), c.fillTo, 1e-4);
    const int active = strip->GetFirstUnclaimedIndex();
    ASSERT_GE(active, 0);
    ASSERT_LT(active, 3);
    auto* fill = cards[active]->ProgressFill();
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->FillAmount(), c.fillTo, 1e-3) << "the bar ends where the step ends";
}

INSTANTIATE_TEST_SUITE_P(Seasons, SeasonFillTest, ::testing::ValuesIn(SEASONS),
                         [](const ::testing::TestParamInfo<SeasonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GoalsTest
