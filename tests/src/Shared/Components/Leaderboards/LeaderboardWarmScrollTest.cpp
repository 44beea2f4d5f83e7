// The leaderboard screen scrolling a long board it read from the local
// server: once every row the scroll passes has been shown, a frame that
// moves the list, fills the rows coming into view, lays them out and draws
// them takes nothing from the heap.

#define ALLOCATION_COUNTER_USE_ONLY  // the counter is LeaderboardCellsTest's

#include <string>

#include "engine/ui/ScrollRect.h"
#include "src/Shared/Components/Leaderboards/LeaderboardScreen.h"
#include "tests/src/Shared/Components/Leaderboards/LeaderboardFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BackAndForth.h"

namespace LeaderboardTests {
namespace {

TEST_F(LeaderboardFixture, AWarmScrollingFrameOfALongBoardAllocatesNothing) {
    constexpr int kRows = 400;
    LocalServerOptions options;
    options.dataDir = SeedsWith([&](boost::json::object& seeds) {
        boost::json::array top;
        for (int i = 0; i < kRows; ++i)
            top.push_back(boost::json::object{{"username", "player" + std::to_string(i)},
                                              {"pictureURL", nullptr},
                                              {"score", 1000 + 37 * i},
                                              {"rank", i + 1}});
        seeds["leaderboards"].as_object()["highestBalance"] =
            boost::json::object{{"top", top}, {"userRank", 77}, {"userScore", 4242}};
    });
    Begin(options);
    LeaderboardScreen* screen = nullptr;
    Engine::Spawn(screens->ShowAsync<LeaderboardScreen, LeaderboardType>(
        LeaderboardTemplates::LEADERBOARD_SCREEN, LeaderboardType::highestBalance));
    ASSERT_TRUE(Until([&] { return (screen = dynamic_cast<LeaderboardScreen*>(screens->ActiveScreen())); }));
    ASSERT_TRUE(Until([&] {
        return screen->CurrentView() && screen->InputEnabled() && !screen->CurrentView()->IsBusyLoading() &&
               screen->CurrentView()->Current == LeaderboardType::highestBalance;
    }));
    auto& view = *screen->rankedViewController.Get();
    ASSERT_GE(view.ScrollList->Count(), 30) << "the board's first page was read";
    Seconds(1);  // the enter transition and the first pictures

    auto* scroll = view.ScrollList->ScrollRect.Get();
    scroll->SetInertia(false);
    auto& content = *scroll->Content();
    const Engine::Vector2 start = content.AnchoredPosition();
    // Back and forth over 20 rows of the first page, 37 units a frame.
    Quorvel::TestSupport::BackAndForth sweep{.step = 37, .range = 20 * LeaderboardTemplates::ROW_HEIGHT};
    auto frame = [&] {
        content.SetAnchoredPosition({start.x, start.y + sweep.Next()});
        Frames(1);
    };
    const int pass = sweep.Pass();
    for (int i = 0; i < pass; ++i) frame();  // every row of the range shown once
    ASSERT_GT(content.AnchoredPosition().y, start.y) << "the list moved";

    for (int i = 0; i < pass; ++i) {
        AllocationCounter::Start();
        frame();
        const long made = AllocationCounter::Stop();
        ASSERT_EQ(made, 0) << "warm frame " << i << " at offset " << sweep.offset;
    }
}

}  // namespace
}  // namespace LeaderboardTests
