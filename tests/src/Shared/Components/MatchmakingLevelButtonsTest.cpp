// The stake range controls: their bounds, the save of each press, the
// buttons during and after a save, and their reaction to stored records;
// the drawn controls show the same.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageLabelButton.h"
#include "src/Shared/Components/Levels/MatchmakingLevelButtons.h"
#include "src/Shared/Components/Levels/MatchmakingLevelButtonsView.h"
#include "src/Shared/Services/CurrencyService.h"
#include "tests/src/Shared/Components/ComponentsTestSupport.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Components;
using ComponentsTests::ComponentsTest;
using ComponentsTests::SentRequest;
using Networking::NWUser;

namespace {

// The top value lies far above the ten tower levels set up below, so a stored 99 cannot be
// mistaken for a regular level. The constructor hands it to the controls through AppData.
constexpr int MAX = 99;

// Plays the server for the controls: a press sends a body, the answer merges it into `server`, and
// the reply becomes the client's record. Each test starts at upper bound 4 and lower bound 1, with
// 6 levels unlocked and play allowed up to 10, so the upper bound has room both ways.
struct LevelsTest : ComponentsTest {
    StepButton up, down;
    // The server's copy of the record; a save merges the profile changes.
    boost::json::object server;
    bool failSaves = false;
    std::shared_ptr<Services::CurrencyService> currency = std::make_shared<Services::CurrencyService>();

    LevelsTest() {
        Services::ServiceLocator::Bind<Services::CurrencyService>(currency);
        Networking::NWTowerData tower{};
        tower.ResetState();
        Quorvel::List<Networking::LevelData> stage = Quorvel::List<Networking::LevelData>::Empty();
        for (int i = 1; i <= 10; ++i) {
            Networking::LevelData l{};
            l.Level = i;
            // Amounts are 100 times the level so that Stake() can work out the expected text
            // without reading the tower: level 4 is a stake of 400.
            l.Amount = 100 * i;
            l.Available = true;
            stage.Add(l);
        }
        tower.TowerStages.Add(stage);
        tower.MaxLevelAvailable = 10;
        StateData::SetTowerData(tower);
        StateData::AppData.MaxMatchmakingLevel = MAX;
        server = {{"maxLevelUnlocked", 6},
                  {"max_level_to_play", 10},
                  {"profile",
                   {{"useDefaultMatchmakingLevel", true},
                    {"defaultMatchmakingLevel", 4},
                    {"lowestMatchmakingLevel", 1}}}};
        Store();
        api->answer = [this](const SentRequest& s) {
            // Throwing before the merge leaves `server` as it was, so after a failed save both the
            // server's and the client's records still hold the old values.
            if (failSaves) throw std::runtime_error("server down");
            auto change = boost::json::parse(s.body).as_object();
            // The merge goes key by key: a body with just defaultMatchmakingLevel leaves the
            // lowest level and the power play flag alone. Anything in the body outside "profile"
            // is ignored.
            if (auto* p = change.if_contains("profile"))
                for (auto& [k, v] : p->as_object()) server["profile"].as_object()[k] = v;
            return boost::json::serialize(boost::json::object{{"data", server}});
        };
    }

    // Stores the server's record as the client's own.
    void Store() {
        NWUser user{};
        user.ResetState();
        // FromJson takes a pointer to a json value, while `server` is a json object, so a
        // converted copy is passed.
        boost::json::value v = server;
        user.FromJson(&v);
        StateData::SetLastUser(user);
    }
    // Changes the server's and the client's record together without a request, so api->sent does
    // not grow by the call itself. Pass false for `profile` to reach the top-level keys, such as
    // max_level_to_play.
    void Set(const char* key, boost::json::value value, bool profile = true) {
        (profile ? server["profile"].as_object() : server)[key] = std::move(value);
        Store();
    }
    std::string Stake(int level) const { return currency->ToFormattedDefault(100 * level); }
    int Default() const { return StateData::LastUser().Profile.DefaultMatchmakingLevel; }
    int Lowest() const { return StateData::LastUser().Profile.LowestMatchmakingLevel; }
    // The frames after the click let the save run to its end, unless api->hold keeps the answer
    // back; then the save is still in flight on return.
    void Press(StepButton& b) {
        b.Click();
        Frames(3);
    }
};

}  // namespace

TEST_F(LevelsTest, UpperBoundStepsThroughTheUnlockedLevelsToTheTopValue) {
    HighestMatchmakingLevelButtons control(&up, &down, api);
    control.OnStart();
    EXPECT_EQ(control.Text(), Stake(4));
    EXPECT_TRUE(up.Interactive);
    EXPECT_EQ(up.DisabledAlpha, 20);

    Press(up);  // 4 -> 5, the highest regular step (unlocked 6, minus one)
    EXPECT_EQ(Default(), 5);
    Press(up);  // 5 -> the top value, shown as the stake of level 6
    EXPECT_EQ(Default(), MAX);
    // The text is the stake of the highest unlocked level, 600, and not 100 times the stored 99.
    EXPECT_EQ(control.Text(), Stake(6));
    EXPECT_FALSE(up.Interactive) << "nothing above the top value";
    EXPECT_TRUE(down.Interactive);
    Press(up);
    // The third press finds the button off, so the count stays at the two saves of 4 -> 5 and 5 ->
    // 99.
    EXPECT_EQ(api->sent.size(), 2u);
    down.Interactive = true;
    // Stepping down from the top value goes back to unlocked - 1, here 5, and not to 98.
    Press(down);  // the top value -> 5
    EXPECT_EQ(Default(), 5);
    EXPECT_EQ(control.Text(), Stake(5));
    ASSERT_EQ(api->sent.size(), 3u);
    // The body names just the changed field. A fuller profile would overwrite the other settings
    // in the merge.
    EXPECT_EQ(api->sent[2].body, R"({"profile":{"defaultMatchmakingLevel":5}})");
}

TEST_F(LevelsTest, LevelBoundsOfBothControls) {
    struct Row {
        int lowest, dflt, unlocked, toPlay;
        int hiLow, hiHigh, loHigh;
    } rows[] = {
        // upper bound: low = max(lowest, 1), high = unlocked - 1;
        // lower bound: high = min(available, unlocked - 1, default), available = min(toPlay, unlocked)
        {0, 4, 6, 10, 1, 5, 4},
        {3, 4, 6, 10, 3, 5, 4},
        {2, 9, 6, 10, 2, 5, 5},
        {2, 9, 6, 3, 2, 5, 3},
    };
    // In the last row the player has 6 levels unlocked but may play 3, so the lower bound's limit
    // is min(min(3, 6), 5, 9) = 3. In the row before, available is 6 and unlocked - 1 = 5 decides.
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.lowest << "/" << r.dflt << "/" << r.unlocked << "/" << r.toPlay);
        server["maxLevelUnlocked"] = r.unlocked;
        server["max_level_to_play"] = r.toPlay;
        server["profile"].as_object()["lowestMatchmakingLevel"] = r.lowest;
        server["profile"].as_object()["defaultMatchmakingLevel"] = r.dflt;
        // All four values are written before this one Store, so the client never holds a mix of
        // two rows.
        Store();
        // The limits come from the stored record alone: neither control has buttons here, and
        // OnStart is not called.
        HighestMatchmakingLevelButtons high(nullptr, nullptr, api);
        LowestMatchmakingLevelButtons low(nullptr, nullptr, api);
        EXPECT_EQ(high.LowestLevel(), r.hiLow);
        EXPECT_EQ(high.HighestLevel(), r.hiHigh);
        // The lower bound can go down to 0, the "NO MIN" setting, whatever lowest level is stored;
        // the upper bound stops at 1 or higher.
        EXPECT_EQ(low.LowestLevel(), 0);
        EXPECT_EQ(low.HighestLevel(), r.loHigh);
    }
}

TEST_F(LevelsTest, DownAtTheLowerLimitSendsNothing) {
    Set("lowestMatchmakingLevel", 0);
    LowestMatchmakingLevelButtons low(&up, &down, api);
    low.OnStart();
    EXPECT_EQ(low.Text(), "NO MIN");
    EXPECT_FALSE(down.Interactive);
    // Switching the button back on by hand lets the click through, so the control's own limit
    // check has to refuse the step.
    down.Interactive = true;
    Press(down);
    // With lowest 0 and default 1 the upper bound sits on its floor, max(0, 1) = 1, so a step down
    // must be refused there too.
    Set("defaultMatchmakingLevel", 1);
    HighestMatchmakingLevelButtons high(&up, &down, api);
    high.OnStart();
    down.Interactive = true;
    Press(down);
    EXPECT_TRUE(api->sent.empty());
}

TEST_F(LevelsTest, DuringASaveBothButtonsAreOffAndTheTextShowsTheNewStake) {
    HighestMatchmakingLevelButtons control(&up, &down, api);
    control.OnStart();
    // A held request is recorded in api->sent but stays unanswered until Release(), which keeps
    // the save in flight for the checks below.
    api->hold = true;
    Press(up);
    EXPECT_TRUE(control.SaveInFlight());
    EXPECT_FALSE(up.Interactive);
    EXPECT_FALSE(down.Interactive);
    EXPECT_EQ(up.ColorIndex, 0);
    // The text moves to the new stake at the press, before the server has confirmed it.
    EXPECT_EQ(control.Text(), Stake(5));
    // A press that reaches the control anyway starts no second save.
    Engine::Spawn(control.ClickUpLevel());
    Frames(2);
    // The count would be 2 if the control relied on the disabled buttons alone to block a second
    // save.
    EXPECT_EQ(api->sent.size(), 1u);
    api->Release();
    Frames(2);
    EXPECT_EQ(Default(), 5);
    EXPECT_TRUE(up.Interactive);
    EXPECT_TRUE(down.Interactive);
}

TEST_F(LevelsTest, AFailedSaveReEnablesTheButtonsAndTellsThePlayer) {
    HighestMatchmakingLevelButtons control(&up, &down, api);
    control.OnStart();
    std::vector<std::string> told;
    auto sub = control.OnSaveFailed.Add([&](const std::string& t) { told.push_back(t); });
    failSaves = true;
    Press(up);
    EXPECT_EQ(Default(), 4);
    // The press had moved the text on to the stake of 5; the failure must bring it back to the
    // stored level.
    EXPECT_EQ(control.Text(), Stake(4));
    EXPECT_TRUE(up.Interactive);
    EXPECT_TRUE(down.Interactive);
    EXPECT_FALSE(control.SaveInFlight());
    EXPECT_TRUE(Logged("Could not update user due to :"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], BaseMatchmakingButtons::SAVE_FAILED_TEXT);
    failSaves = false;
    // A retry has to work from the unchanged 4. It would send nothing if the failed save had left
    // the control marked as busy.
    Press(up);
    EXPECT_EQ(Default(), 5);
}

TEST_F(LevelsTest, PowerPlayOffDimsAndDisablesAndOnEnablesByTheLimits) {
    Set("useDefaultMatchmakingLevel", false);
    HighestMatchmakingLevelButtons control(&up, &down, api);
    control.OnStart();
    // Level 4 lies between the limits 1 and 5, so it is the power play flag alone that switches
    // both buttons off.
    EXPECT_FALSE(up.Interactive);
    EXPECT_FALSE(down.Interactive);
    EXPECT_FLOAT_EQ(control.TextAlpha(), 0.3f);
    Set("useDefaultMatchmakingLevel", true);
    // No frame runs between the Set and these checks: the control has to update itself while the
    // new record is being stored.
    EXPECT_TRUE(up.Interactive);
    EXPECT_TRUE(down.Interactive);
    EXPECT_FLOAT_EQ(control.TextAlpha(), 1.0f);
}

TEST_F(LevelsTest, ALowerPlayLimitPullsTheLowestLevelDownOneSaveAtATime) {
    // Level 4 starts out allowed, since the limit is min(min(10, 6), 5, 4) = 4, so no pull-down is
    // due until the play limit changes.
    Set("lowestMatchmakingLevel", 4);
    LowestMatchmakingLevelButtons low(&up, &down, api);
    low.OnStart();
    api->hold = true;
    // The player may now play up to level 2 only.
    Set("max_level_to_play", 2, false);
    Frames(2);
    // Two frames are enough for the control to send the correction by itself; no button is pressed
    // in this test.
    ASSERT_EQ(api->sent.size(), 1u);
    EXPECT_EQ(api->sent[0].body, R"({"profile":{"lowestMatchmakingLevel":2}})");
    // The limit drops again while that save is held: no second request yet.
    Set("max_level_to_play", 1, false);
    Frames(2);
    EXPECT_EQ(api->sent.size(), 1u);
    // Once the held save ends, the lowest level is pulled down to the new
    // limit with a second request of its own.
    api->Release();
    Frames(2);
    ASSERT_EQ(api->sent.size(), 2u);
    EXPECT_EQ(api->sent[1].body, R"({"profile":{"lowestMatchmakingLevel":1}})");
    api->Release();
    Frames(2);
    // Reaching the limit ends the chain of saves: the lowest level went 4 -> 2 -> 1 with one
    // request for each step, and the second answer triggers no third.
    EXPECT_EQ(api->sent.size(), 2u);
    EXPECT_EQ(Lowest(), 1);
    EXPECT_LE(Lowest(), StateData::GetMaxLevelAvailable()) << "the lowest stake is one the player may play";
    EXPECT_EQ(low.Text(), Stake(1));
    EXPECT_FALSE(low.SaveInFlight());
    // A change from or to the missing value -1 pulls nothing.
    Set("max_level_to_play", -1, false);
    Set("max_level_to_play", 1, false);
    Frames(2);
    EXPECT_EQ(api->sent.size(), 2u);
}

TEST_F(LevelsTest, ADestroyedControlNoLongerReacts) {
    {
        // The inner scope destroys the control while the buttons, the api and the stored record
        // live on, so a leftover subscription would show up below.
        HighestMatchmakingLevelButtons control(&up, &down, api);
        control.OnStart();
    }
    // The button starts off because a control still listening would switch it on when power play
    // returns: 4 is below the limit of 5.
    up.Interactive = false;
    Set("useDefaultMatchmakingLevel", false);
    Set("useDefaultMatchmakingLevel", true);
    EXPECT_FALSE(up.Interactive);
    // On again, so that the click is not stopped by the button and would reach a click handler
    // left behind.
    up.Interactive = true;
    Press(up);
    EXPECT_TRUE(api->sent.empty());
}

namespace {

// Adds a canvas to the same records and server, so the drawn controls are checked against the same
// limits as the bare ones.
struct LevelViewsTest : LevelsTest {
    using Bound = MatchmakingLevelButtonsView::Bound;
    Engine::GameObject* canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    LevelViewsTest() { canvas->AddComponent<Engine::Canvas>(); }
    ~LevelViewsTest() override {
        if (canvas->IsAlive()) Engine::GameObject::DestroyImmediate(canvas);
    }
    MatchmakingLevelButtonsView* Make(Bound bound) {
        auto* view = MatchmakingLevelButtonsView::Create(canvas, bound, api, {600, 200});
        // The frame lets the new view start up before a test reads its buttons and label.
        Frames(1);
        return view;
    }
    // Calls the click handler directly with a default event, so no hit testing on the canvas is
    // involved. The frames serve the same purpose as in Press.
    void Tap(ImageLabelButton& b) {
        Engine::PointerEventData e;
        static_cast<Engine::IPointerClickHandler&>(b).OnPointerClick(e);
        Frames(3);
    }
};

}  // namespace

TEST_F(LevelViewsTest, TheDrawnButtonsAndLabelShowTheLimits) {
    struct Row {
        const char* name;
        Bound bound;
        int lowest, dflt;
        bool powerPlay, upOn, downOn;
        int stakeOf;  // 0: "NO MIN"
        float alpha;
    } rows[] = {
        {"highest at the top value", Bound::Highest, 1, MAX, true, false, true, 6, 1},
        {"highest between its limits", Bound::Highest, 1, 4, true, true, true, 4, 1},
        {"highest at the lowest level", Bound::Highest, 2, 2, true, true, false, 2, 1},
        {"lowest at no minimum", Bound::Lowest, 0, 4, true, true, false, 0, 1},
        {"lowest at the highest level", Bound::Lowest, 4, 4, true, false, true, 4, 1},
        {"power play off", Bound::Highest, 1, 4, false, false, false, 4, 0.3f},
    };
    // The limits follow from unlocked 6: the upper bound at 2 with lowest 2 cannot go down, and
    // the lower bound at 4 with default 4 cannot go up, as min(6, 5, 4) = 4. With power play off
    // the stake stays readable, just dimmed.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        server["profile"].as_object()["lowestMatchmakingLevel"] = r.lowest;
        server["profile"].as_object()["defaultMatchmakingLevel"] = r.dflt;
        server["profile"].as_object()["useDefaultMatchmakingLevel"] = r.powerPlay;
        Store();
        auto* view = Make(r.bound);
        EXPECT_EQ(view->UpButton().Interactive(), r.upOn);
        EXPECT_EQ(view->DownButton().Interactive(), r.downOn);
        EXPECT_EQ(view->LevelText().GetText(), r.stakeOf ? Stake(r.stakeOf) : std::string("NO MIN"));
        EXPECT_FLOAT_EQ(view->LevelText().GetColor().a, r.alpha);
        // Destroyed at once, so that this row's view is gone before the next row stores a new
        // record and builds its own.
        Engine::GameObject::DestroyImmediate(&view->GetGameObject());
    }
}

TEST_F(LevelViewsTest, AFailedSaveIsShownToThePlayerAndTheNextSaveClearsIt) {
    auto* view = Make(Bound::Highest);
    failSaves = true;
    Tap(view->UpButton());
    EXPECT_EQ(view->MessageText().GetText(), BaseMatchmakingButtons::SAVE_FAILED_TEXT);
    EXPECT_EQ(view->LevelText().GetText(), Stake(4)) << "the stored stake again";
    EXPECT_TRUE(view->UpButton().Interactive());
    EXPECT_TRUE(view->DownButton().Interactive());
    failSaves = false;
    // Holding the second save makes the state between press and answer visible: buttons off, new
    // stake shown.
    api->hold = true;
    Tap(view->UpButton());
    EXPECT_FALSE(view->UpButton().Interactive()) << "off while the save is in flight";
    EXPECT_FALSE(view->DownButton().Interactive());
    EXPECT_EQ(view->LevelText().GetText(), Stake(5));
    // The old message goes when the next save starts, without waiting for it to succeed.
    EXPECT_EQ(view->MessageText().GetText(), "");
    api->Release();
    Frames(2);
    EXPECT_EQ(Default(), 5);
    EXPECT_TRUE(view->UpButton().Interactive());
    // A failed request counts as sent too: one for the failure, one for the retry.
    EXPECT_EQ(api->sent.size(), 2u);
}
