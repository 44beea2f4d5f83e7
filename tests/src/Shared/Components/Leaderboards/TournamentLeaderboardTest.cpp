// A tournament's ranking against the local server: rows shown as they
// arrive, the bounded refetch of a board that is missing players, and the
// loading object's minimum time.

#include <chrono>

#include "engine/net/NetworkPump.h"
#include "src/Shared/Components/Leaderboards/AdhocLeaderboardRankedView.h"
#include "src/Shared/Components/Leaderboards/TournamentRankedDataCell.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "tests/src/Shared/Components/Leaderboards/LeaderboardFixture.h"

namespace LeaderboardTests {
namespace {

struct TournamentBoardTest : LeaderboardFixture {
    AdhocLeaderboardRankedView* view = nullptr;

    // The board of `eventId` on a screen-sized canvas, loading.
    void Open(const std::string& eventId) {
        auto* go = Services::TemplateAsset::Instantiate(LeaderboardTemplates::TOURNAMENT_BOARD, canvasObject);
        view = go->GetComponent<AdhocLeaderboardRankedView>();
        view->Add(LeaderboardType::adHocScore, RankedViewData{RankedViewSetupType::Default, {}, {}, {}});
        view->SetData(eventId);
        view->SetState(LeaderboardType::adHocScore, false);
    }
    // Reads of that event's board.
    int Reads(const std::string& eventId) const {
        int n = 0;
        for (const auto& s : api->sent)
            n += s.find("/users/leaderboard?") != std::string::npos &&
                 s.find("id=" + eventId) != std::string::npos;
        return n;
    }
    int Rows() const { return view->ListCount(); }
    // Frames until the rows show, the load taking at most `appSeconds` of
    // app time: the server's delay runs on the real clock, so once that much
    // app time has passed with a request still in flight the frames stop and
    // the reply is waited for on the real clock (taken in, as on the real
    // clock, between frames). The app time the load took is then the same
    // however fast or slow the frames run.
    bool UntilRowsWithin(double appSeconds) {
        using Clock = std::chrono::steady_clock;
        const double start = Engine::Time::UnscaledTime();
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Rows() == 0) {
            if (Clock::now() >= deadline) return false;
            if (Engine::NetworkPump::InFlightCount() > 0 &&
                Engine::Time::UnscaledTime() - start >= appSeconds)
                Engine::NetworkPump::IdleUntil(Clock::now() + std::chrono::milliseconds(5));
            else
                host.RunFrames(1);
        }
        return true;
    }
};

TEST_F(TournamentBoardTest, ABoardThatFillsUpShowsItsRowsAndReadsAgainUntilAllPlayersAreThere) {
    Begin();
    Open("cup-filling");
    ASSERT_TRUE(Until([&] { return Rows() > 0; }));
    EXPECT_EQ(Rows(), 8) << "the rows known so far show at once";
    ASSERT_TRUE(Until([&] { return view->Refetching(); }, 2)) << "once the load has ended";
    auto* first = dynamic_cast<TournamentRankedDataCell*>(view->ScrollList->ActiveItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NameField->GetText(), "ada");
    EXPECT_EQ(first->RankField->GetText(), "ROUND 3");
    EXPECT_EQ(first->ValueField->GetText(), "Waiting");
    const double started = Engine::Time::UnscaledTime();
    ASSERT_TRUE(Until([&] { return Rows() == 9; }, 4));
    EXPECT_NEAR(Engine::Time::UnscaledTime() - started, 3.0, 0.3) << "read again 3 s later";
    ASSERT_TRUE(Until([&] { return Rows() == 10; }, 4)) << "all ten players";
    Seconds(15);
    EXPECT_EQ(Reads("cup-filling"), 3) << "a full board is not read again";
    EXPECT_FALSE(view->Refetching());
}

TEST_F(TournamentBoardTest, ABoardThatStaysShortIsReadABoundedNumberOfTimesThenOnRefresh) {
    Begin();
    Open("cup-waiting");
    ASSERT_TRUE(Until([&] { return Rows() > 0; }));
    EXPECT_EQ(Rows(), 8) << "8 of the 10 players show meanwhile";
    Seconds(AdhocLeaderboardRankedView::MAX_REFETCHES * 3.0 + 10);
    EXPECT_EQ(Reads("cup-waiting"), 1 + AdhocLeaderboardRankedView::MAX_REFETCHES);
    EXPECT_FALSE(view->Refetching());
    EXPECT_EQ(Rows(), 8);
    // The screen's own refresh reads it again, and starts a new round of reads.
    view->Refresh(true);
    ASSERT_TRUE(Until([&] { return Reads("cup-waiting") == 2 + AdhocLeaderboardRankedView::MAX_REFETCHES; }));
    EXPECT_TRUE(Until([&] { return view->Refetching(); }, 2));
}

TEST_F(TournamentBoardTest, AQuickLoadKeepsTheLoadingObjectUpItsMinimumTime) {
    struct Case {
        int serverMs;       // the board's reply comes this late on the real clock
        double appSeconds;  // and takes at most this much app time
        bool upAfterRows;   // still up a quarter second after the rows showed
    };
    // The slow load's delay lets well over the minimum of app time pass in
    // frames before its reply, even when the frames run slowly.
    for (const Case c : {Case{100, 0.2, true}, Case{3000, 1.0, false}}) {
        SCOPED_TRACE(c.serverMs);
        LocalServerOptions options;
        options.delay.push_back("/users/leaderboard=" + std::to_string(c.serverMs));
        Begin(options);
        Open("cup-public");
        ASSERT_TRUE(UntilRowsWithin(c.appSeconds));
        const double shown = Engine::Time::UnscaledTime();
        Seconds(0.25);
        EXPECT_EQ(view->loading->ActiveSelf(), c.upAfterRows);
        ASSERT_TRUE(Until([&] { return !view->loading->ActiveSelf(); }));
        if (c.upAfterRows) EXPECT_NEAR(Engine::Time::UnscaledTime() - shown, 0.45, 0.1);
        Engine::GameObject::DestroyImmediate(canvasObject);
        canvasObject = nullptr;
        server->Stop();
        Seconds(0.5);
    }
}

}  // namespace
}  // namespace LeaderboardTests
