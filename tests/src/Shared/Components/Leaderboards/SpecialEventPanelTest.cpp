// The surge panel against the local server: no surge at all, only a past
// one, a coming one, and a live one whose countdown ends.

#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "tests/src/Shared/Components/Leaderboards/LeaderboardFixture.h"

namespace LeaderboardTests {
namespace {

using State = SpecialEventPanel::State;

struct SurgePanelTest : LeaderboardFixture {
    SpecialEventPanel* panel = nullptr;
    std::vector<State> changes;
    Engine::Subscription heard;

    // Seeds in which only the surges with these ids remain (each moved into
    // its group), and the live one ends `liveEndMinutes` after the start.
    LocalServerOptions Surges(std::vector<std::string> keep, int liveEndMinutes = 30) {
        LocalServerOptions options;
        options.dataDir = SeedsWith([&](boost::json::object& seeds) {
            auto& events = seeds["specialEvents"].as_object();
            for (const char* group : {"current", "next", "last"}) {
                auto& list = events[group].as_array();
                boost::json::array kept;
                for (auto& e : list) {
                    auto& o = e.as_object();
                    const bool surge = o["type"] == "Surge";
                    const std::string id(o["id"].as_string());
                    if (!surge || std::find(keep.begin(), keep.end(), id) != keep.end()) {
                        if (id == "surge-live") o["endMinutes"] = liveEndMinutes;
                        kept.push_back(e);
                    }
                }
                list = kept;
            }
        });
        return options;
    }
    void Open() {
        auto* go =
            Services::TemplateAsset::Instantiate(LeaderboardTemplates::SPECIAL_EVENT_PANEL, canvasObject);
        panel = go->GetComponent<SpecialEventPanel>();
        heard = panel->OnStateChanged.Add([this](State s) { changes.push_back(s); });
    }
    std::string Timer() const { return panel->countdownTimer->textField->GetText(); }
    std::string RowName(int i) const {
        return panel->topUserSlots[static_cast<std::size_t>(i)]->NameField->GetText();
    }
    std::string RowValue(int i) const {
        return panel->topUserSlots[static_cast<std::size_t>(i)]->ValueField->GetText();
    }
    std::string RowRank(int i) const {
        return panel->topUserSlots[static_cast<std::size_t>(i)]->RankField->GetText();
    }
};

TEST_F(SurgePanelTest, WithNoSurgeItFadesOutAndLooksAgainLaterEvenThoughItsFadeDeactivatedIt) {
    Begin(Surges({}));
    Open();
    ASSERT_TRUE(Until([&] { return panel->ChecksStarted() == 1 && !panel->IsBusy(); }));
    EXPECT_EQ(panel->CurrentState(), State::DISABLED);
    EXPECT_TRUE(changes.empty()) << "a new panel is already disabled";
    EXPECT_TRUE(panel->RetryPending());
    Seconds(0.15);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "fading";
    Seconds(0.25);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "the fade of 0.3 s deactivated it";
    EXPECT_FLOAT_EQ(panel->canvasGroup->Alpha(), 0.0f);
    Seconds(24.0);
    EXPECT_EQ(panel->ChecksStarted(), 1);
    Seconds(6.0);
    EXPECT_EQ(panel->ChecksStarted(), 2) << "the retry 25 to 30 s later ran";
    EXPECT_TRUE(panel->RetryPending()) << "and, still finding nothing, waits again";
}

TEST_F(SurgePanelTest, OnlyAPastSurgeShowsTBDAndOneRow) {
    Begin(Surges({"surge-past"}));
    Open();
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::INACTIVE_EVENT; }));
    Seconds(1);
    EXPECT_EQ(changes, std::vector<State>{State::INACTIVE_EVENT});
    EXPECT_EQ(Timer(), "TBD");
    EXPECT_EQ(panel->titleText->GetText(), "NEXT ");
    EXPECT_EQ(panel->timerTitle->GetText(), "Next starts:");
    EXPECT_EQ(RowName(0), "bo");
    EXPECT_EQ(RowRank(0), "1");
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(RowName(i), "");
        EXPECT_EQ(RowRank(i), std::to_string(i + 1));
        EXPECT_EQ(RowValue(i), "--");
    }
    EXPECT_FLOAT_EQ(panel->canvasGroup->Alpha(), 1.0f) << "shown";
}

TEST_F(SurgePanelTest, AComingSurgeCountsDownToItsStart) {
    Begin(Surges({"surge-next", "surge-past"}));
    Open();
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::INACTIVE_EVENT; }));
    Seconds(1.5);
    EXPECT_NE(Timer(), "TBD");
    EXPECT_EQ(Timer().substr(0, 3), "04:") << Timer();  // five hours away
}

TEST_F(SurgePanelTest, ACountdownThatEndsShowsLoadingForFiveSecondsThenReloadsForced) {
    Begin(Surges({"surge-live"}, 1));
    Open();
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::ACTIVE_EVENT; }));
    EXPECT_EQ(panel->titleText->GetText(), " LIVE!");
    EXPECT_EQ(panel->playerCountText->GetText(), "57");
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::LOADING; }, 90));
    const int reads = Sent("/special_events");
    EXPECT_EQ(Timer(), "Loading...");
    Seconds(4.5);
    EXPECT_EQ(Timer(), "Loading...");
    EXPECT_EQ(Sent("/special_events"), reads);
    ASSERT_TRUE(Until([&] { return Sent("/special_events") == reads + 1; }, 1.5)) << "a forced read";
    // The server still lists the surge as current: it is ended now, and no
    // countdown starts again.
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::INACTIVE_EVENT; }));
    Seconds(120);
    EXPECT_EQ(Sent("/special_events"), reads + 1) << "no read loop";
    EXPECT_EQ(Timer(), "TBD");
}

// A surge the server lists as current whose end has already passed (its
// end, or the device's clock ahead of the server's) is shown as ended at
// once: no countdown, no "Loading...", no forced reads over two minutes.
TEST_F(SurgePanelTest, ALiveSurgePastItsEndIsEndedWithoutAReadLoop) {
    Begin(Surges({"surge-live"}, -1));
    Open();
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::INACTIVE_EVENT; }));
    const int reads = Sent("/special_events");
    Seconds(120);
    EXPECT_EQ(changes, std::vector<State>{State::INACTIVE_EVENT}) << "never live, never loading";
    EXPECT_EQ(Sent("/special_events"), reads);
    EXPECT_EQ(Timer(), "TBD");
}

// Home -> Tower -> Home: the next screen's panel fades in while the last
// screen's copy is put away. Putting one panel away ends its own fades only.
TEST_F(SurgePanelTest, PuttingOnePanelAwayLeavesTheFadeInOfAnotherPanelRunning) {
    Begin(Surges({"surge-live"}));
    Open();
    SpecialEventPanel* leaving = panel;
    ASSERT_TRUE(Until([&] { return leaving->CurrentState() == State::ACTIVE_EVENT; }));
    Seconds(1);
    ASSERT_FLOAT_EQ(leaving->canvasGroup->Alpha(), 1.0f);
    Open();
    SpecialEventPanel* arriving = panel;
    ASSERT_TRUE(Until([&] { return arriving->CurrentState() == State::ACTIVE_EVENT; }));
    ASSERT_LT(arriving->canvasGroup->Alpha(), 1.0f) << "still waiting to fade in";
    leaving->GetGameObject().SetActive(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(arriving->canvasGroup->Alpha(), 1.0f) << "its texts are drawn at once, not 25 s later";
    EXPECT_EQ(arriving->titleText->GetText(), " LIVE!");
}

TEST_F(SurgePanelTest, PuttingAPanelAwayEndsItsOwnFadeIn) {
    Begin(Surges({"surge-live"}));
    Open();
    ASSERT_TRUE(Until([&] { return panel->CurrentState() == State::ACTIVE_EVENT; }));
    const float before = panel->canvasGroup->Alpha();
    ASSERT_LT(before, 1.0f);
    panel->GetGameObject().SetActive(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(panel->canvasGroup->Alpha(), before) << "its own wait and fade were killed";
}

}  // namespace
}  // namespace LeaderboardTests
