// The bottom bar: its highlight follows the tab on show, a tap opens the
// tab's screen and the bars follow it, its badges count what waits for the
// player, and other code writes its badges through IBarButtonBadges.

#include "src/Shared/Services/Events.h"
#include "tests/src/Shared/Views/Bars/BarsFixture.h"

namespace BarsTest {
namespace {

using Networking::PLAYER_STATUS;
using Networking::SpecialEventType;
using Networking::UserPlaySessionType;
using Networking::UserSpecialEventStatus;

// Drives a live bottom bar with simulated taps, tab changes, notifications and event data, then
// reads back button colours, badge texts, active flags and logged warnings. A tap travels from the
// button to the tab service, on to the screen stack, and back to the bar as a new highlight, so
// the tests let the virtual clock run between a tap and its checks. The bar, the screens, the tab
// service and the events stub come from the fixture and keep their state through a test, so later
// steps build on earlier ones and cannot be reordered freely.
class BottomBarTest : public BarsFixture {};

TEST_F(BottomBarTest, TheHighlightFollowsTheTabOnShowAndTheHighlightedTabCannotBeTapped) {
    ShowTab("HomeScreen");
    BottomBar& bar = *bars.bottomBar;
    ASSERT_EQ(bar.ActiveButton(), std::optional<std::string>("HomeScreen"));
    BarButton* home = bar.GetBarButton("HomeScreen");
    BarButton* tower = bar.GetBarButton("TowerScreen");
    // Colour and interactability change together: the button of the tab on show takes the active
    // colour and stops accepting taps, which is why the tap on it below leaves the tab as it was.
    EXPECT_EQ(home->Color(), bar.activeColor);
    EXPECT_FALSE(home->Interactive());
    EXPECT_EQ(tower->Color(), bar.defaultColor);
    EXPECT_TRUE(tower->Interactive());

    // Tapping the highlighted tab does nothing.
    Tap(home->GetGameObject());
    Seconds(0.5);
    EXPECT_EQ(tabs->ActiveScreenName(), std::optional<std::string>("HomeScreen"));

    // A tap on another tab asks the service; the highlight moves with it.
    Tap(tower->GetGameObject());
    // The new highlight is not there on return from the tap; it arrives once the tab change has
    // run, so the clock has to move before the checks.
    Seconds(0.5);
    EXPECT_EQ(tabs->ActiveScreenName(), std::optional<std::string>("TowerScreen"));
    EXPECT_EQ(tower->Color(), bar.activeColor);
    EXPECT_FALSE(tower->Interactive());
    EXPECT_EQ(home->Color(), bar.defaultColor);
    EXPECT_TRUE(home->Interactive());

    // A key without a button highlights nothing and fails nothing.
    bar.OnBottomBarClick("NoSuchScreen", {});
    // The bar records the key it was given although no button answers to it. ActiveButton can
    // therefore name a key that has no button, and callers must not take its value as proof that
    // one exists.
    EXPECT_EQ(bar.ActiveButton(), std::optional<std::string>("NoSuchScreen"));
    EXPECT_EQ(tower->Color(), bar.defaultColor);
}

// A tab whose screen has no template changes nothing, whether the bar's
// button or code asks for it: the active screen, the stored tab and the
// highlight stay, and each request logs one warning.
TEST_F(BottomBarTest, ATabWithoutAScreenKeepsTheActiveScreenAndTheHighlight) {
    ShowTab("HomeScreen");
    // Kept so that the checks below can show that this very screen object survived, not a new one
    // built under the same name.
    ScreenView<>* home = screens->ActiveScreen();
    ASSERT_NE(home, nullptr);
    // The template is removed after HomeScreen is up, so just the request for EventsScreen fails.
    // The three requests that follow enter at different points: the bar's button, the tab service,
    // and the screen stack's own click handler.
    Engine::Templates::Unregister("EventsScreen");
    BottomBar& bar = *bars.bottomBar;
    Tap(bar.GetBarButton("EventsScreen")->GetGameObject());
    Seconds(0.6);
    tabs->ShowScreen("EventsScreen");
    Seconds(0.6);
    screens->OnBottomBarClick("EventsScreen", {});
    Seconds(0.6);
    EXPECT_EQ(screens->Count(), 1);
    EXPECT_EQ(screens->ActiveScreen(), home);
    EXPECT_TRUE(home->GetGameObject().ActiveInHierarchy());
    // An uncompleted lifetime task shows that the home screen was not closed and reopened along
    // the way.
    EXPECT_FALSE(home->LifetimeTask().IsCompleted());
    EXPECT_EQ(tabs->ActiveScreenName(), std::optional<std::string>("HomeScreen"));
    EXPECT_EQ(bar.ActiveButton(), std::optional<std::string>("HomeScreen"));
    EXPECT_EQ(bar.GetBarButton("HomeScreen")->Color(), bar.activeColor);
    EXPECT_EQ(bar.GetBarButton("EventsScreen")->Color(), bar.defaultColor);
    // Three requests, one by each route, give three warnings; a route that asked twice or stayed
    // silent would change the count.
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "No screen is registered under 'EventsScreen'"), 3);
}

// The button is created alone on the canvas, outside the bar, so the hold-back measured here
// belongs to the button itself and not to the tab service.
TEST_F(BottomBarTest, ABarButtonDropsASecondTapWithinASecondOfTheVirtualClock) {
    auto* button = BarButton::Create("Probe", canvasObject);
    auto* rect = button->GetGameObject().GetTransformAs<Engine::RectTransform>();
    rect->SetSizeDelta({300, 300});
    int taps = 0;
    // Declared after the counter, so it is destroyed before the variable that its lambda captures
    // by reference.
    auto counted = button->OnClick().Add([&taps] { ++taps; });
    Frames(1);
    Tap(button->GetGameObject());
    Tap(button->GetGameObject());
    EXPECT_EQ(taps, 1) << "the second tap came at once";
    Seconds(0.9);
    Tap(button->GetGameObject());
    EXPECT_EQ(taps, 1) << "0.9 s after the accepted tap";
    // The clock now stands 1.1 s after the accepted tap but just 0.2 s after the refused one. The
    // tap counts, so a refused tap does not restart the second.
    Seconds(0.2);
    Tap(button->GetGameObject());
    EXPECT_EQ(taps, 2) << "more than a second after it";
}

TEST_F(BottomBarTest, ATapRoutesToTheTabsScreenAndTheBarsFollowIt) {
    ShowTab("HomeScreen");
    ASSERT_NE(screens->ActiveScreen(), nullptr);
    // The screen's object carries the tab's key as its name, which lets the test tell which screen
    // is on top.
    EXPECT_EQ(screens->ActiveScreen()->GetGameObject().Name(), "HomeScreen");
    EXPECT_TRUE(bars.bottomBar->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bars.topBar->GetGameObject().ActiveSelf());

    Tap(bars.bottomBar->GetBarButton("MatchupsScreen")->GetGameObject());
    Seconds(0.6);
    ASSERT_NE(screens->ActiveScreen(), nullptr);
    EXPECT_EQ(screens->ActiveScreen()->GetGameObject().Name(), "MatchupsScreen");
    EXPECT_EQ(screens->Count(), 1) << "the tab's screen replaced the one before";

    // A screen without the bottom bar hides it; the top bar follows its own flag.
    screens->Show(std::string("TopOnlyScreen"));
    Seconds(0.5);
    EXPECT_FALSE(bars.bottomBar->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bars.topBar->GetGameObject().ActiveSelf());
    screens->Show(std::string("GameSummaryScreen"));
    Seconds(0.5);
    EXPECT_FALSE(bars.topBar->GetGameObject().ActiveSelf());
}

// A match entered from a tab screen (a challenge taken up from the hub)
// empties the stack: the bars go with it, and the next screen brings back
// those it shows.
TEST_F(BottomBarTest, EnteringAMatchFromATabScreenTakesTheBarsAway) {
    ShowTab("MatchupsScreen");
    // Both bars must be up first, or finding them inactive after the match starts would prove
    // nothing.
    ASSERT_TRUE(bars.bottomBar->GetGameObject().ActiveSelf());
    ASSERT_TRUE(bars.topBar->GetGameObject().ActiveSelf());
    // The match is announced over the event bus, with no call to the screens or the bars, so this
    // covers their subscriptions as well as the hiding itself.
    Services::ServiceLocator::Get<Services::IEventDispatchService>()->Dispatch(Services::Events::GameEntered{});
    Frames(1);
    EXPECT_EQ(screens->ActiveScreen(), nullptr);
    EXPECT_FALSE(bars.bottomBar->GetGameObject().ActiveSelf()) << "drawn over the match";
    EXPECT_FALSE(bars.topBar->GetGameObject().ActiveSelf());
    ShowTab("HomeScreen");
    EXPECT_TRUE(bars.bottomBar->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bars.topBar->GetGameObject().ActiveSelf());
}

// One row of the badge table: the data the bar reads, whether the event read fails, and the badge
// texts expected.
struct BadgeCase {
    const char* name;
    std::vector<Networking::NWUser::PlaySession> sessions;
    std::vector<Networking::NWSpecialEvent> current, last;
    bool eventsFail;
    // Expected badge texts; "hidden" is what BadgeText gives for a badge that is not shown.
    std::string matchups, events;
    int warnings;
};

// A waiting session without an event id counts for matchups, one with an id counts for events. Ad
// hoc events with an unclaimed win or runner-up place, current or last, add to the events count.
TEST_F(BottomBarTest, BadgesCountWhatWaitsForThePlayer) {
    // The server writes an empty event id for a session outside events.
    const auto waiting = [](std::string eventId = {}) {
        // All three arguments matter: the second row of the table changes them one at a time (the
        // flag, the status, the type), and none of those sessions counts.
        auto s = Session(true, PLAYER_STATUS::playing, UserPlaySessionType::challenge);
        s.SpecialEventData.Id = std::move(eventId);
        return s;
    };
    // In the first row the session without an id gives matchups 1, while the "ev1" session and the
    // won event give events 1 + 1 = 2. In the last row the event read fails, so the won event is
    // lost and the "ev" session alone gives events 1, with one warning.
    const std::vector<BadgeCase> cases{
        {"one in play outside, one inside an event, one won ad hoc event",
         {waiting(), waiting("ev1")},
         {Event("a", SpecialEventType::Adhoc, UserSpecialEventStatus::Won)},
         {},
         false,
         "1",
         "2",
         0},
        {"sessions that do not wait for the player count nothing",
         {Session(false, PLAYER_STATUS::playing, UserPlaySessionType::challenge),
          Session(true, PLAYER_STATUS::completed, UserPlaySessionType::challenge),
          Session(true, PLAYER_STATUS::playing, UserPlaySessionType::arcade)},
         {},
         {},
         false,
         "hidden",
         "hidden",
         0},
        {"runner-up in a last event counts, claimed prizes and other kinds do not",
         {},
         {Event("b", SpecialEventType::Surge, UserSpecialEventStatus::Won)},
         {Event("c", SpecialEventType::Adhoc, UserSpecialEventStatus::RunnerUp),
          Event("d", SpecialEventType::Adhoc, UserSpecialEventStatus::ClaimedWon)},
         false,
         "hidden",
         "1",
         0},
        {"a failed event read still counts the sessions",
         {waiting(), waiting(), waiting("ev")},
         {Event("a", SpecialEventType::Adhoc, UserSpecialEventStatus::Won)},
         {},
         true,
         "2",
         "1",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Log lines pile up in the fixture, so they are dropped here to make the warning count
        // belong to this row.
        lines.clear();
        auto user = User();
        user.Sessions = {};
        for (const auto& s : c.sessions) user.Sessions.Add(s);
        StateData::SetLastUser(user);
        // The events stub keeps its data from row to row, so both groups are emptied before they
        // are filled.
        events->data.Current = {};
        events->data.Last = {};
        for (const auto& e : c.current) events->data.Current.Add(e);
        for (const auto& e : c.last) events->data.Last.Add(e);
        events->fail = c.eventsFail;
        bars.bottomBar->UpdateActionItems();
        // The event read finishes asynchronously; the badges are checked after it has had frames
        // to complete.
        Frames(2);
        EXPECT_EQ(BadgeText("MatchupsScreen"), c.matchups);
        EXPECT_EQ(BadgeText("EventsScreen"), c.events);
        EXPECT_EQ(CountLines(Engine::LogLevel::Warning, "Could not get Special Event Data: events are down"),
                  c.warnings);
    }

    // Signed out: the badges keep their counts and nothing is read.
    const int reads = events->reads;
    // A user record with an empty name stands for being signed out. The "2" expected below is left
    // over from the last row of the table.
    StateData::SetLastUser(User(""));
    bars.bottomBar->UpdateActionItems();
    Frames(2);
    EXPECT_EQ(BadgeText("MatchupsScreen"), "2");
    EXPECT_EQ(events->reads, reads);
}

TEST_F(BottomBarTest, OtherCodeWritesTheBadgesThroughTheBarsBadgeFace) {
    Services::IBarButtonBadges& face = *bars.bottomBar;
    ASSERT_NE(face.GetBarButtonBadge("ArcadeScreen"), nullptr);
    // An unknown key gives null, so code that writes badges by key has to check the result first.
    EXPECT_EQ(face.GetBarButtonBadge("NoSuchScreen"), nullptr);
    face.GetBarButtonBadge("ArcadeScreen")->Set(3);
    EXPECT_EQ(BadgeText("ArcadeScreen"), "3");
    face.GetBarButtonBadge("ArcadeScreen")->Set(0);
    EXPECT_EQ(BadgeText("ArcadeScreen"), "hidden");

    // A count set before the bar is first shown survives its start.
    face.GetBarButtonBadge("TowerScreen")->Set(4);
    ShowTab("HomeScreen");
    EXPECT_EQ(BadgeText("TowerScreen"), "4");

    // The goals badge follows the unclaimed-goal notifications.
    notifications->SetCountOrRemoveNotificationFor(2, Networking::ClientNotificationType::UnclaimedGoal);
    // No frame runs between the notification and this check: the badge is updated within the call.
    EXPECT_EQ(BadgeText("ArcadeScreen"), "2");
    notifications->SetCountOrRemoveNotificationFor(0, Networking::ClientNotificationType::UnclaimedGoal);
    EXPECT_EQ(BadgeText("ArcadeScreen"), "hidden");
    EXPECT_EQ(BadgeText("TowerScreen"), "4") << "a badge of type None ignores the notifications";
}

TEST_F(BottomBarTest, ANotificationBadgeSumsTheEntriesOfItsType) {
    using Networking::ClientNotificationType;
    struct Case {
        std::vector<std::pair<ClientNotificationType, int>> entries;
        std::string shown;
    };
    // The sums are 2 + 1 = 3, nothing, 4 + 1 = 5 and -2. Entries of type None are added to the
    // badge's own type, and a sum below one hides the badge.
    const std::vector<Case> cases{
        {{{ClientNotificationType::UnclaimedGoal, 2}, {ClientNotificationType::UnclaimedGoal, 1}}, "3"},
        {{}, "hidden"},
        {{{ClientNotificationType::None, 4}, {ClientNotificationType::UnclaimedGoal, 1}}, "5"},
        {{{ClientNotificationType::UnclaimedGoal, -2}}, "hidden"},
    };
    NotificationBadge* badge = BadgeOf("ArcadeScreen");
    for (const auto& c : cases) {
        Services::ClientNotificationList list;
        for (auto [type, count] : c.entries) {
            auto n = std::make_shared<Networking::NWUser::NWClientNotifications>();
            n->NotificationType = type;
            n->Count = count;
            list.Add(n);
        }
        // Each list replaces the count before it: the third row shows 5, not 5 added to the
        // earlier 3.
        badge->NotificationsUpdated(list);
        EXPECT_EQ(BadgeText("ArcadeScreen"), c.shown);
    }
    // The text overload shows what it is given without counting; an empty text hides the badge, as
    // a count of zero does.
    badge->Set(std::string("12"));
    EXPECT_EQ(BadgeText("ArcadeScreen"), "12");
    badge->Set(std::string());
    EXPECT_EQ(BadgeText("ArcadeScreen"), "hidden");
}

TEST_F(BottomBarTest, InputAndTheButtonRowFadeAndResizeOnTheVirtualClock) {
    ShowTab("HomeScreen");
    BottomBar& bar = *bars.bottomBar;
    // The last argument asks for the alpha fade. Input is cut off at once while the returned
    // animation is still running, so taps are refused before the bar looks dimmed.
    EXPECT_FALSE(bar.SetInputEnabled(false, false, true)->IsComplete());
    EXPECT_FALSE(bar.canvasGroup->Interactable());
    Seconds(0.15);
    EXPECT_GT(bar.canvasGroup->Alpha(), 0.3f);
    EXPECT_LT(bar.canvasGroup->Alpha(), 1.0f);
    // Together with the wait above this makes 0.4 s: the fade is still under way at 0.15 s and has
    // settled on 0.3 by now.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(bar.canvasGroup->Alpha(), 0.3f);
    bar.SetInputEnabled(true, true, false);
    EXPECT_TRUE(bar.canvasGroup->Interactable());
    EXPECT_FLOAT_EQ(bar.canvasGroup->Alpha(), 0.3f) << "no alpha asked for";

    // Read while the row is fully open, because it is the size that the row must return to after
    // it has been collapsed.
    const float height = bar.VisibleHeight();
    ASSERT_GT(height, 0);
    bar.SetButtonBarVisible(false, true);
    // Checked without letting time pass: with true as its second argument the change is immediate,
    // while the reopening below passes false and is animated.
    EXPECT_FLOAT_EQ(bar.buttonsContainer->SizeDelta().y, 0);
    bar.SetButtonBarVisible(true, false);
    Seconds(0.15);
    EXPECT_GT(bar.buttonsContainer->SizeDelta().y, 0);
    EXPECT_LT(bar.buttonsContainer->SizeDelta().y, height);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(bar.buttonsContainer->SizeDelta().y, height);
}

}  // namespace
}  // namespace BarsTest
