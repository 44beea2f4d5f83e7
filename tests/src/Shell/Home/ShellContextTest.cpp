// The shell's controller in the app, headless on the virtual clock against
// the local server over real HTTP: the entry routing after each kind of
// match and after a push note, and the watchdog that brings a screen back.

#include <fstream>

#include "platform/push/LocalMessagingSdk.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shell/ShellTabRoutes.h"
#include "src/Shell/Tower/TowerScreen.h"
#include "tests/src/Shell/Home/HomeFixture.h"

using namespace HomeTests;
using Common::Views::ScreenManager;
using Net::UserPlaySessionType;

namespace {

class ShellWatchdog : public HomeRun {};

TEST_F(ShellWatchdog, AnEmptyStackOnATabScreenReopensThatScreenAtTheNextTick) {
    StartClient();
    ASSERT_TRUE(AwaitHome());
    Bar()->ShowScreen("TowerScreen");
    ASSERT_TRUE(host.RunUntil([] { return TopName() == "TowerScreen"; }, 5));
    const int before = Shell()->Recoveries();
    Screens()->Clear();
    host.RunFor(2.5);
    EXPECT_EQ(TopName(), "") << "nothing comes back before the tick";
    EXPECT_TRUE(host.RunUntil([] { return TopName() == "TowerScreen"; }, 1.5));
    EXPECT_EQ(Shell()->Recoveries(), before + 1);
    EXPECT_EQ(Logged("There is no active screen on the shell, previously on TowerScreen"), 1);
    EXPECT_EQ(Logged("Shell has been recovered to screen TowerScreen"), 1);
    host.RunFor(7);
    EXPECT_EQ(Shell()->Recoveries(), before + 1) << "a stack with a screen is left alone";
}

TEST_F(ShellWatchdog, AnEmptyStackBeforeAnyTabScreenRunsTheEntryRoutingOnceMore) {
    StartClient();
    ASSERT_TRUE(AwaitHome());
    const int homes = Logged("Presenting Quorvel.Shell.Home.HomeScreen");
    Bar()->Reset();
    Screens()->Clear();
    ASSERT_TRUE(host.RunUntil([] { return TopHome() != nullptr; }, 4));
    EXPECT_EQ(Shell()->Recoveries(), 1);
    EXPECT_EQ(Logged("There is no active screen on the shell"), 1);
    EXPECT_EQ(Logged("previously on"), 0);
    EXPECT_EQ(Bar()->ActiveScreenName().value_or(""), "HomeScreen");
    // The routing ran once: one home screen, and it came without a hand-over.
    host.RunFor(7);
    EXPECT_EQ(Shell()->Recoveries(), 1);
    EXPECT_EQ(Logged("Presenting Quorvel.Shell.Home.HomeScreen"), homes + 1);
    EXPECT_EQ(TopHome()->State, nullptr);
}

TEST_F(ShellWatchdog, NothingReopensWhileTheShellIsOnItsWayOut) {
    StartClient();
    ASSERT_TRUE(AwaitHome());
    ASSERT_TRUE(Shell()->WatchdogRunning());
    // What the screen manager does when a match is entered.
    ASSERT_TRUE(Common::Views::ScreenManager::MarkShellWillUnload);
    Common::Views::ScreenManager::MarkShellWillUnload();
    EXPECT_TRUE(ShellContext::WillUnload());
    Screens()->Clear();
    host.RunFor(10);
    EXPECT_EQ(TopName(), "");
    EXPECT_EQ(Shell()->Recoveries(), 0);
    EXPECT_FALSE(Shell()->WatchdogRunning());
}

TEST_F(ShellWatchdog, AFailedEntryRoutingIsLoggedAndTheShellIsStillWatched) {
    StartClient();
    ASSERT_TRUE(AwaitHome());
    // The next shell's first home screen fails to open (its tab route throws once).
    ScreenManager::SetBottomBarRoute(
        "HomeScreen", [](const std::string&, const std::any&) -> ScreenManager::BottomBarInsertion {
            Shell::ShellTabRoutes::Register();
            throw std::runtime_error("the home screen's route failed");
        });
    // A live match was entered and is left: a new shell starts behind the summary.
    if (auto bus = Common::Services::ServiceLocator::Get<Common::Services::IEventDispatchService>())
        bus->Dispatch(Common::Services::Events::GameEntered{});
    ASSERT_TRUE(ShellContext::WillUnload());
    auto record = std::make_shared<Shell::ShellTransitionData>();
    record->GameExitTransitionData = std::make_shared<Games::Common::GameExitTransitionData>();
    record->GameExitTransitionData->GameId = "g-1";
    record->GameExitTransitionData->PlaySessionType = UserPlaySessionType::live;
    record->GameExitTransitionData->GameStatus.IsGameOver = true;
    Common::Navigator::UnloadGame(record);
    ASSERT_TRUE(host.RunUntil([] { return Shell() && Shell()->TransitionData(); }, 20));
    EXPECT_EQ(Logged("The shell's entry routing failed: the home screen's route failed"), 1);
    EXPECT_FALSE(ShellContext::WillUnload());
    EXPECT_TRUE(Shell()->WatchdogRunning());
    // Once the summary has closed, the watchdog brings the home screen.
    ASSERT_TRUE(host.RunUntil([] { return TopName() == "GameSummaryScreen"; }, 10));
    ASSERT_TRUE(CloseSummary());
    ASSERT_TRUE(host.RunUntil([] { return TopHome() != nullptr; }, 4)) << TopName();
    EXPECT_EQ(Shell()->Recoveries(), 1);
    EXPECT_EQ(Logged("Shell has been recovered to screen HomeScreen"), 1);
}

// ---- routing a match's exit

struct ExitCase {
    const char* name;
    UserPlaySessionType type;
    const char* specialEventId;
    // The bottom-bar screen the shell remembers, and the screen on top once
    // the summary (when there is one) is closed.
    const char* tab;
    const char* top;
    // The summary's button, which names where it leads or no screen at all
    // (none for a replay, which has no summary).
    const char* label;
};

class ShellExitRouting : public HomeRun, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ShellExitRouting, OpensTheScreenThatFollowsTheMatch) {
    const ExitCase row = GetParam();
    StartClient();
    ASSERT_TRUE(AwaitHome());
    auto record = std::make_shared<Shell::ShellTransitionData>();
    record->GameExitTransitionData = std::make_shared<Games::Common::GameExitTransitionData>();
    // The match was entered (the stack empties, the shell stands down) and is left.
    if (auto bus = Common::Services::ServiceLocator::Get<Common::Services::IEventDispatchService>())
        bus->Dispatch(Common::Services::Events::GameEntered{});
    EXPECT_TRUE(ShellContext::WillUnload());
    auto& exit = *record->GameExitTransitionData;
    exit.GameId = "g-1";
    exit.PlaySessionType = row.type;
    exit.SpecialEventId = row.specialEventId;
    exit.GameStatus.IsGameOver = true;
    Common::Navigator::UnloadGame(record);
    // The summary comes first (a replay has none); the shell loads behind it.
    ASSERT_TRUE(host.RunUntil([] { return Shell() && Shell()->TransitionData(); }, 20));
    EXPECT_EQ(Shell()->TransitionData(), record);
    const bool summary = row.type != UserPlaySessionType::watchable;
    if (summary) {
        ASSERT_TRUE(host.RunUntil([] { return TopName() == "GameSummaryScreen"; }, 10));
        host.RunFor(1.5);
        EXPECT_EQ(TopName(), "GameSummaryScreen") << "the summary stays on top of what the shell opened";
        auto* shown = dynamic_cast<Common::Views::GameSummaryScreen*>(Screens()->ActiveScreen());
        ASSERT_TRUE(shown && shown->button);
        EXPECT_EQ(shown->button->Label(), row.label);
        ASSERT_TRUE(CloseSummary());
    }
    ASSERT_TRUE(host.RunUntil([&] { return TopName() == row.top; }, 10)) << TopName();
    EXPECT_EQ(Bar()->ActiveScreenName().value_or(""), row.tab);
    if (std::string(row.top) == "HomeScreen") {
        EXPECT_EQ(TopHome()->State, record) << "the home screen finishes the post-game display";
        ASSERT_TRUE(host.RunUntil(
            [] { return TopHome()->CurrentTowerState() == HomeScreen::TowerState::DEFAULT; }, 10));
    }
    if (std::string(row.top) == "TowerScreen") {
        // The ladder replays the result once the summary has closed.
        auto* tower = dynamic_cast<Shell::Tower::TowerScreen*>(Screens()->ActiveScreen());
        ASSERT_TRUE(tower);
        EXPECT_EQ(tower->State, record);
        ASSERT_TRUE(host.RunUntil(
            [tower] { return tower->TowerState() == Shell::Tower::TowerState::POST_GAME; }, 10));
        ASSERT_TRUE(
            host.RunUntil([tower] { return tower->TowerState() == Shell::Tower::TowerState::DEFAULT; }, 10));
    }
    if (std::string(row.top) == "TournamentScreen") {
        auto* screen = dynamic_cast<Common::Views::ScreenView<Common::Services::TournamentState>*>(
            Screens()->ActiveScreen());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->State.SpecialEvent.Id.value_or(""), row.specialEventId);
    }
    EXPECT_EQ(Shell()->Recoveries(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfMatch, ShellExitRouting,
    ::testing::Values(
        ExitCase{"Arcade", UserPlaySessionType::arcade, "", "ArcadeScreen", "ArcadeScreen", "BACK TO GOALS"},
        ExitCase{"Challenge", UserPlaySessionType::challenge, "", "MatchupsScreen", "MatchupsScreen",
                 "BACK TO MATCHUPS"},
        ExitCase{"Replay", UserPlaySessionType::watchable, "", "MatchupsScreen", "MatchupsScreen", ""},
        ExitCase{"Tournament", UserPlaySessionType::challenge, "cup-public", "EventsScreen",
                 "TournamentScreen", "BACK TO EVENTS"},
        ExitCase{"Tower", UserPlaySessionType::tower, "", "TowerScreen", "TowerScreen", "CONTINUE"},
        ExitCase{"Tutorial", UserPlaySessionType::tutorial, "", "HomeScreen", "HomeScreen", "BACK TO HOME"},
        ExitCase{"Live", UserPlaySessionType::live, "", "HomeScreen", "HomeScreen", "CONTINUE"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- routing a push note

class ShellPushRouting : public HomeRun {
protected:
    static constexpr const char* RECEIVED = "challenge-kestrel-1";  // the seeded received challenge
    static std::string NoteFile(const std::string& folder, const std::string& type,
                                const std::string& session) {
        const std::string path = folder + "/push.json";
        std::ofstream(path) << R"({"data": {"class": "AsyncGame", "type": ")" << type
                            << R"(", "sessionId": ")" << session << R"("}, "opened": true})";
        return path;
    }
};

TEST_F(ShellPushRouting, ANoteThatArrivesWhileTheShellRunsIsRoutedThere) {
    StartClient();
    ASSERT_TRUE(AwaitHome());
    Platform::LocalMessagingSdk::Shared()->LoadMessagesFile(
        NoteFile(host.DataDir(), "ChallengeReceived", RECEIVED));
    ASSERT_TRUE(host.RunUntil([] { return TopName() == "PvPScreen"; }, 10)) << TopName();
    EXPECT_EQ(Logged("Shell received SessionToLoad"), 1);
    // The note is routed once: a recovery does not bring the head-to-head back.
    Screens()->DismissActiveScreen();
    ASSERT_TRUE(host.RunUntil([] { return TopHome() != nullptr; }, 5));
    Bar()->Reset();
    Screens()->Clear();
    ASSERT_TRUE(host.RunUntil([] { return TopHome() != nullptr; }, 4));
    host.RunFor(1);
    EXPECT_EQ(TopName(), "HomeScreen");
    EXPECT_EQ(Logged("Shell received SessionToLoad"), 1);
}

}  // namespace
