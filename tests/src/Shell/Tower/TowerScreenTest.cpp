// The tower screen headless on the virtual clock against the local server:
// the post-game replay, arriving with a pending play, the risk warning, the
// ladder's locks and banner, the balance animation and the zero-balance
// panel's refills.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/io/Preferences.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "src/Shell/Goals/AwardTokensScreen.h"
#include "src/Shell/Tower/TowerBoostButton.h"
#include "tests/src/Shell/Tower/TowerFixture.h"

namespace TowerTest {
namespace {

using Networking::PLAYER_STATUS;
using Quorvel::Games::Common::EndGameStatus;

// ---- the post-game replay

struct ReplayCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    EndGameStatus status;
    std::int64_t ladderFirst;  // the ladder's amount at first (balance 500, stake 100)
    // Each row has this exactly one stake below ladderFirst: the ladder goes back to the balance
    // before the match, the widget to that balance with the stake already paid. A win that ended
    // on 500 gives 400 and 300, a loss gives 600 and 500.
    std::int64_t shownFirst;   // the balance shown at first
};

class TowerReplay : public TowerFixture, public ::testing::WithParamInterface<ReplayCase> {};

// The transition carries only the outcome and the stake, so the tower has to work back from the
// account of 500 to the earlier amounts. The test then walks the virtual clock between the steps
// of the replay and checks on both sides of each one that nothing moved early.
TEST_P(TowerReplay, LaysTheLadderOutAsBeforeTheMatchThenMovesBothToTheBalanceAfterTheWaits) {
    const auto& c = GetParam();
    StartTower();
    // The amounts in the table and the final 500 hold only for this account.
    ASSERT_EQ(StateData::LastUser().Account, 500);
    screens->ShowWithState<Views::ScreenView<Transition>, Transition>(TowerScreen::TEMPLATE_KEY,
                                                                      After(c.status, 100));
    // From the frame the screen starts.
    ASSERT_TRUE(host.RunUntil([&] { return Tower() && Tower()->TowerState() == TowerState::POST_GAME; }, 2));
    auto* tower = Tower();
    // These reads must come on the first frame in POST_GAME: a moving balance starts counting
    // right away and would no longer show the starting amount.
    EXPECT_EQ(tower->listController->CachedAmount(), c.ladderFirst);
    EXPECT_EQ(tower->balanceController->CurrentBalance(), c.shownFirst);
    EXPECT_FLOAT_EQ(tower->listController->Zoom(), 0.5f);
    EXPECT_EQ(tower->balanceController->CurrentState(), BalanceController::State::FOCUSED);
    // A balance that moves counts (0.2 s) and holds (0.96 s); one that shows
    // the amount already does not. The ladder follows 200 ms later.
    const double balanceDone = c.shownFirst == 500 ? 0 : 1.16;
    // For a win this is 1.26 s in: the balance has landed at 1.16 s, and the ladder is due at 1.36
    // s. For a loss nothing has to count, so the same gap is looked at 0.1 s in, with the ladder
    // due at 0.2 s.
    Seconds(balanceDone + 0.1);
    EXPECT_EQ(tower->balanceController->CurrentBalance(), 500);
    EXPECT_EQ(tower->listController->CachedAmount(), c.ladderFirst);
    Seconds(0.2);
    // Now 0.1 s past the moment the ladder is due. In the tie and cancelled rows it stood at 500
    // from the start, so only the balance moves there.
    EXPECT_EQ(tower->listController->CachedAmount(), 500);
    // 500 ms and 500 ms more before the ladder zooms back in.
    Seconds(0.85);
    // Just short of the end of both waits: for a win 2.31 s have passed and the zoom is due at
    // 1.36 + 1.0 = 2.36 s. The ladder must still be zoomed out and the replay still running.
    EXPECT_FLOAT_EQ(tower->listController->Zoom(), 0.5f);
    EXPECT_EQ(tower->TowerState(), TowerState::POST_GAME);
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEFAULT; }, 2));
    // Full zoom and input belong to the end of the replay, so by the time the state reads DEFAULT
    // both must already be back.
    EXPECT_FLOAT_EQ(tower->listController->Zoom(), 1);
    EXPECT_TRUE(tower->InputEnabled());
}

// A match the opponent never submitted or failed to load replays with the same amounts as a win,
// and a cancelled one with those of a tie, where the stake came back and the ladder has nothing to
// move.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TowerReplay,
    ::testing::Values(ReplayCase{"Won", EndGameStatus::PlayerWonOnScore, 400, 300},
                      ReplayCase{"Tie", EndGameStatus::ScoreTie, 500, 400},
                      ReplayCase{"Lost", EndGameStatus::OpponentWonOnScore, 600, 500},
                      ReplayCase{"OpponentDidNotSubmit", EndGameStatus::OpponentDidNotSubmit, 400, 300},
                      ReplayCase{"OpponentFailureToLoad", EndGameStatus::OpponentFailureToLoad, 400, 300},
                      ReplayCase{"Cancelled", EndGameStatus::PlayerCanceled, 500, 400}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- arriving with a pending play

struct PendingCase {
    const char* name;
    // Arguments for the local server. Each tower option needs its own "--tower" in front of it,
    // even when two are given together.
    std::vector<std::string> args;
    int cancels;    // cancel requests sent
    bool resolved;  // the loading screen closed without an unload
    // Looked at before resolved, so in a row where both are true only the checks for the loaded
    // match run.
    bool loadsGame;
};

class TowerPending : public TowerFixture, public ::testing::WithParamInterface<PendingCase> {};

// The tower is opened without a transition, so the play status in the user record alone decides
// what happens. The requests the server got and the state left in StateData show which way was
// taken: cancel, load the match, or ask for the user again.
TEST_P(TowerPending, ResumesCancelsOrRechecksBeforeTheLadderCanBeUsed) {
    const auto& c = GetParam();
    StartTower(c.args);
    const auto status = StateData::LastUser().Play.Status;
    // Makes sure the pending play really came with the user; without one the tower would have
    // nothing to resolve and some of the zero counts below would pass for the wrong reason.
    ASSERT_NE(status, PLAYER_STATUS::unknown);
    screens->ShowWithState<Views::ScreenView<Transition>, Transition>(TowerScreen::TEMPLATE_KEY, nullptr);
    Seconds(25);  // every re-check with its backoff
    // Checked for every row, so the rows that expect 0 also prove that a confirmed or running play
    // is not cancelled.
    EXPECT_EQ(Count("POST /games/cancel_request_level"), c.cancels);
    if (c.loadsGame) {
        // Fatal, because the next lines read through the pointer.
        ASSERT_TRUE(StateData::ActiveGameData);
        EXPECT_EQ(StateData::ActiveGameData->PlaySessionType, Networking::UserPlaySessionType::tower);
        // The session has to be the one the pending play names, not just some tower session.
        EXPECT_EQ(StateData::ActiveGameData->SessionId, StateData::LastUser().Play.Id);
        // The running match is loaded from the user record at hand, without fetching the user
        // again.
        EXPECT_EQ(Count("GET /users?projection=standard"), 0);
    } else if (c.resolved) {
        EXPECT_EQ(Count("GET /users?projection=standard"), 0);
        EXPECT_FALSE(screens->CurrentLoadingScreen());
        // Whatever status the cancel left behind, the play must no longer count as waiting, or the
        // tower would try to cancel it again at the next visit.
        EXPECT_NE(StateData::LastUser().Play.Status, PLAYER_STATUS::waiting_opponent);
    } else {
        // Still confirmed after every re-check.
        EXPECT_EQ(Count("GET /users?projection=standard"), 10);
    }
}

// The three cancel-leaves rows differ only in the status the play has after the cancel. All of
// them expect the same end: one cancel request, no user fetch and a closed loading screen.
INSTANTIATE_TEST_SUITE_P(
    Statuses, TowerPending,
    ::testing::Values(
        PendingCase{"WaitingIsCancelled", {"--tower", "pending=waiting_opponent"}, 1, true, false},
        PendingCase{"ConfirmedIsRecheckedToTheEnd", {"--tower", "pending=confirmed"}, 0, false, false},
        PendingCase{"PlayingLoadsTheMatch", {"--tower", "pending=playing"}, 0, true, true},
        PendingCase{"CancelLeavingCompleted",
                    {"--tower", "pending=waiting_opponent", "--tower", "cancel-leaves=completed"},
                    1,
                    true,
                    false},
        PendingCase{"CancelLeavingRejected",
                    {"--tower", "pending=waiting_opponent", "--tower", "cancel-leaves=rejected"},
                    1,
                    true,
                    false},
        PendingCase{"CancelLeavingReceived",
                    {"--tower", "pending=waiting_opponent", "--tower", "cancel-leaves=received"},
                    1,
                    true,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerFixture, ARunningMatchThatNamesNoSessionLoadsNothingAndLeavesTheLadderUsable) {
    StartTower();
    // This is a copy; the changed play reaches the tower only through SetLastUser, which therefore
    // has to come before the screen is shown.
    auto user = StateData::LastUser();
    user.Play.Status = PLAYER_STATUS::playing;
    user.Play.Game = "no-such-match";
    StateData::SetLastUser(user);
    screens->ShowWithState<Views::ScreenView<Transition>, Transition>(TowerScreen::TEMPLATE_KEY, nullptr);
    Seconds(2);
    EXPECT_FALSE(StateData::ActiveGameData);
    // The log line proves the tower did look for the match and gave up, since an empty
    // ActiveGameData alone would also fit a tower that never tried.
    EXPECT_TRUE(LoggedText("names no play session"));
    EXPECT_FALSE(screens->CurrentLoadingScreen());
    ASSERT_TRUE(Tower());
    // A failed lookup must not leave the player behind a loading screen or in front of a ladder
    // that takes no input.
    EXPECT_TRUE(Tower()->listController->InputEnabled());
}

// ---- the risk warning

struct RiskCase {
    const char* name;
    std::int64_t stake;
    std::int64_t balance;
    bool warns;
};

// Sets stake and balance in a copy of the server's data, because the warning depends on the two
// together and the shipped data cannot give the exact values on either side of its limits.
class TowerRisk : public TowerFixture, public ::testing::WithParamInterface<RiskCase> {
protected:
    // Level 1 at the case's stake, the player's balance as the case says.
    void StartWith(const RiskCase& c) {
        // The data is an array of stages, each an array of levels, so [0][0] is level 1. Both
        // edits have to be made before StartTower is handed the copy.
        data.Edit("towerdata.json", [&](boost::json::value& v) {
            v.as_array()[0].as_array()[0].as_object()["amount"] = c.stake;
        });
        data.Edit("player.json", [&](boost::json::value& v) {
            v.as_object()["account"] = c.balance;
            v.as_object()["onboard_game"] = nullptr;  // no tutorial cards first
        });
        StartTower({}, &data);
    }
    // Selects level 1 and presses its play button.
    void Play(TowerScreen* tower) {
        auto* info = SelectLevel(*tower, 1);
        ASSERT_TRUE(info);
        info->Select();
        Seconds(0.1);
    }
    // Every test gets its own fixture object and so a fresh copy; one row's stake and balance
    // cannot leak into the next.
    GoalsTest::DataCopy data;
};

// A row that does not warn goes straight to matchmaking. The row that warns declines first, which
// must leave the tower idle, and then presses play again with the same stake and balance: only the
// remembered flag can make the second press go through without a warning.
TEST_P(TowerRisk, WarnsOncePerInstallationForALargeStakeOnASmallBalance) {
    const auto& c = GetParam();
    StartWith(c);
    auto* tower = Open();
    ASSERT_TRUE(tower);
    // The level is selected only once the tower has settled, so that the press is not lost to its
    // opening.
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEFAULT; }, 3));
    Play(tower);
    if (!c.warns) {
        EXPECT_EQ(TopAlertTitle(), "");
        ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::MATCHMAKING; }, 3));
        return;
    }
    EXPECT_EQ(TopAlertTitle(), TowerScreen::RISK_TITLE);
    // The flag is set when the warning is shown, before any button is pressed, so leaving without
    // an answer counts as having seen it.
    EXPECT_TRUE(TowerScreen::HasShownRiskDialog());
    ASSERT_TRUE(TapAlertButton("BACK"));
    Seconds(0.6);
    // BACK has to cancel the play: the state is still DEFAULT and no matchmaking was started
    // behind the alert.
    EXPECT_EQ(tower->TowerState(), TowerState::DEFAULT);
    // Never again, whatever the answer was.
    tower->listController->MatchContent()->Select();
    Seconds(0.1);
    EXPECT_EQ(TopAlertTitle(), "");
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::MATCHMAKING; }, 3));
}

// The rows sit right at the limits. A stake of 32 on 63 warns; one more of balance, 64 and so
// twice the stake, does not, and neither does a stake one lower, 31 on the same 63.
INSTANTIATE_TEST_SUITE_P(Stakes, TowerRisk,
                         ::testing::Values(RiskCase{"Stake32Balance63", 32, 63, true},
                                           RiskCase{"Stake32Balance64", 32, 64, false},
                                           RiskCase{"Stake31Balance63", 31, 63, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- locks and banner

struct LockCase {
    const char* name;
    int unlockedLevel;  // the player's maxLevelUnlocked
    std::int64_t balance;
    std::vector<int> open;  // the levels that are open
    // Expected banner text: the rank text while the player's unlocked level stops the ladder, the
    // other one when the ladder is open as far as it can be.
    const char* banner;
    int bannerBelowLevel;  // the lowest closed level (0: none)
};

class TowerLocks : public TowerFixture, public ::testing::WithParamInterface<LockCase> {};

// Checks the locks as the tower opens, then calls Refresh directly to drive the same ladder
// through a zero balance and a lowered unlocked level. The order matters, since each Refresh
// starts from the amount the one before it left.
TEST_P(TowerLocks, OpensWhatRankAndBalanceReachAndPutsTheBannerBelowTheClosedLevels) {
    const auto& c = GetParam();
    GoalsTest::DataCopy data;
    data.Edit("player.json", [&](boost::json::value& v) {
        v.as_object()["maxLevelUnlocked"] = c.unlockedLevel;
        v.as_object()["max_level_to_play"] = 5;
        v.as_object()["account"] = c.balance;
    });
    StartTower({}, &data);
    auto* tower = Open();
    ASSERT_TRUE(tower);
    Seconds(0.5);
    auto* list = tower->listController;
    for (const auto& [level, button] : list->Buttons()) {
        const bool open = std::find(c.open.begin(), c.open.end(), level) != c.open.end();
        // Compares both ways, so a closed level that is open fails just as an open one that is
        // locked.
        EXPECT_EQ(!button->Locked(), open) << "level " << level;
    }
    EXPECT_EQ(list->blockScreenLabelField->GetText(), c.banner);
    if (c.bannerBelowLevel) {
        auto* closed = list->GetButton(c.bannerBelowLevel);
        EXPECT_EQ(list->LowestUnavailableElement(), &closed->GetRectTransform());
        // The banner has to be the sibling directly after the closed level's button, which is what
        // puts it below that button in the list.
        EXPECT_EQ(list->blockedScreenBanner->GetGameObject().GetSiblingIndex(),
                  closed->GetGameObject().GetSiblingIndex() + 1);
    }
    // A zero balance locks every staked level.
    list->Refresh(0, true, false);
    // Runs over every built button, also those the row had open a moment ago.
    for (const auto& [level, button] : list->Buttons()) EXPECT_TRUE(button->Locked()) << "level " << level;
    // The divider's lookup (stage count + stage index x its level count)
    // names no built button here: it is drawn unlocked.
    ASSERT_EQ(list->Dividers().size(), 1u);
    EXPECT_EQ(list->Dividers().begin()->second, nullptr);
    EXPECT_FALSE(list->Dividers().begin()->first->Locked());
    // The same amount after the player's unlocked level changed still re-locks.
    list->Refresh(500, true, false);
    // The list already holds 500 from the Refresh above, so when it is called again below only the
    // unlocked level is new. A Refresh that returned early on an equal amount would leave level 2
    // open here.
    auto user = StateData::LastUser();
    user.MaxLevelUnlocked = 1;
    StateData::SetLastUser(user);
    list->Refresh(500, true, false);
    EXPECT_FALSE(list->GetButton(1)->Locked());
    EXPECT_TRUE(list->GetButton(2)->Locked());
    // The lowest closed element follows the new rank and moves down to level 2.
    EXPECT_EQ(list->LowestUnavailableElement(), &list->GetButton(2)->GetRectTransform());
}

// In BalanceBelowAStake level 3 is locked by the balance of 30 alone, yet the banner still goes
// below level 4, where the rank ends. A level that is only too expensive does not move the banner.
INSTANTIATE_TEST_SUITE_P(
    RanksAndBalances, TowerLocks,
    ::testing::Values(
        LockCase{"RankGateAndBalance", 3, 500, {1, 2, 3}, TowerListController::RANK_BANNER_TEXT, 4},
        LockCase{"BalanceBelowAStake", 3, 30, {1, 2}, TowerListController::RANK_BANNER_TEXT, 4},
        LockCase{
            "EverythingOpenUpToTheTop", 5, 500, {1, 2, 3, 4}, TowerListController::LOCKED_BANNER_TEXT, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the balance widget and the zero-balance panel

class TowerBalance : public TowerFixture {};

// Follows one loss of 40 along its timeline: the count takes 0.2 s, the shrunken red amount is
// held for 0.96 s, then size and colour return. The samples are at 0.1, 0.25, 0.95 and 1.45 s.
TEST_F(TowerBalance, ALossCountsDownShrinksRedAndComesBackAfterTheHold) {
    StartTower();
    auto* tower = Open();
    ASSERT_TRUE(tower);
    Seconds(0.5);
    auto* balance = tower->balanceController;
    // With true the amount is set at once, without a count, which gives the loss a known starting
    // point.
    balance->SetBalanceAmount(100, true);
    const auto red = balance->BalanceLostColor;
    balance->SetBalanceAmount(60, false);
    Seconds(0.1);
    // Halfway through the count the amount must lie strictly between the two ends: neither still
    // at 100 nor already at 60.
    EXPECT_GT(balance->CurrentBalance(), 60);
    EXPECT_LT(balance->CurrentBalance(), 100);
    Seconds(0.15);
    EXPECT_EQ(balance->CurrentBalance(), 60);
    EXPECT_NEAR(balance->GetGameObject().GetTransform().LocalScale().x, 0.625f, 1e-3);
    EXPECT_EQ(balance->amountTextField->GetColor(), red);
    Seconds(0.7);
    // 0.95 s after the change, just before the hold ends at 1.16 s, the widget is still small.
    EXPECT_NEAR(balance->GetGameObject().GetTransform().LocalScale().x, 0.625f, 1e-3);
    Seconds(0.5);
    EXPECT_NEAR(balance->GetGameObject().GetTransform().LocalScale().x, 1, 1e-3);
    EXPECT_EQ(balance->amountTextField->GetColor(), balance->BalanceDefaultColor);
    // The amount already shown: no animation.
    balance->SetBalanceAmount(60, false);
    Seconds(0.1);
    // Setting an equal amount must not start the shrink, which would show here as a scale below 1.
    EXPECT_NEAR(balance->GetGameObject().GetTransform().LocalScale().x, 1, 1e-3);
}

// A count between the smallest and the largest balance a record holds runs
// inside the two and ends on the new one.
TEST_F(TowerBalance, ACountToOrFromTheLargestBalanceEndsOnIt) {
    StartTower();
    auto* tower = Open();
    ASSERT_TRUE(tower);
    Seconds(0.5);
    auto* balance = tower->balanceController;
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    // The limits are where a count can go wrong: a double cannot hold INT64_MAX and rounds it up
    // to 2^63, which no longer fits the type. The pair ending on INT64_MAX - 1 also catches an end
    // that is merely clamped to the limit, since that would be one too high.
    const struct {
        std::int64_t from, to;
    } counts[] = {{0, INT64_MAX}, {INT64_MAX, 0}, {1, INT64_MAX - 1}};
    for (const auto& c : counts) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Set without a count, so that this pair starts from its own amount and not from the end
        // of the last one.
        balance->SetBalanceAmount(c.from, true);
        balance->SetBalanceAmount(c.to, false);
        Seconds(0.1);
        EXPECT_GT(balance->CurrentBalance(), std::min(c.from, c.to));
        EXPECT_LT(balance->CurrentBalance(), std::max(c.from, c.to));
        Seconds(0.2);
        EXPECT_EQ(balance->CurrentBalance(), c.to);
        EXPECT_EQ(balance->amountTextField->GetText(), currency->ToFormattedDefault(c.to));
        // Lets the hold and the return to full size finish before the next pair starts.
        Seconds(1.5);
    }
}

// Takes the whole way round: a zero balance deactivates the ladder and shows the panel, the panel
// opens the wheel, and the award of the spin brings the tower back to DEFAULT with a balance and
// an open first level.
TEST_F(TowerBalance, AnEmptyBalanceDeactivatesTheLadderAndASpinRefillsIt) {
    StartTower({"--tower", "zero-balance=600000"});
    auto* tower = Open();
    ASSERT_TRUE(tower);
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEACTIVATED; }, 3));
    auto* panel = tower->balanceController->Panel();
    ASSERT_TRUE(panel);
    for (const auto& [level, button] : tower->listController->Buttons()) EXPECT_TRUE(button->Locked());
    // A second check while it is live makes no second panel.
    EXPECT_TRUE(tower->balanceController->HandlePossibleEmpty({}));
    EXPECT_EQ(tower->balanceController->Panel(), panel);
    Seconds(1.1);
    Tap(panel->defaultOptionButton->GetGameObject());
    // Busy has to be set by the tap itself, before the wheel is up.
    EXPECT_EQ(panel->CurrentStatus(), ZeroBalancePanel::Status::Busy);
    auto* wheel = dynamic_cast<Quorvel::Shell::Goals::AwardTokensScreen*>(screens->ActiveScreen());
    // The wheel's screen takes some frames to come up, so the active screen is read anew at each
    // check. The cast gives null as long as another screen is active.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            wheel = dynamic_cast<Quorvel::Shell::Goals::AwardTokensScreen*>(screens->ActiveScreen());
            return wheel && wheel->Initialized();
        },
        5));
    Seconds(0.3);
    Tap(wheel->spinner->StartButton().GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEFAULT; }, 20));
    EXPECT_GT(StateData::LastUser().Account, 0);
    // The panel is gone once the balance is back, so the pointer taken above is not used from here
    // on.
    EXPECT_FALSE(tower->balanceController->Panel());
    Seconds(1.5);
    EXPECT_EQ(tower->balanceController->CurrentBalance(), StateData::LastUser().Account);
    EXPECT_FALSE(tower->listController->GetButton(1)->Locked());
}

// Also covers the booster counter, which has to follow the user record as it changes.
TEST_F(TowerBalance, TheCaptionsNameTheLargestAwardAndNoAmountForAnEmptyList) {
    StartTower({"--tower", "zero-balance=600000", "--tower", "items=TowerJump:2"});
    // The largest award stands in the middle, so a caption that took the first or the last entry
    // would fail. The lists are replaced after StartTower and before Open, in time for the panel
    // to read them.
    StateData::AppData.BasicSpinAwards = Quorvel::List<std::int64_t>(std::vector<std::int64_t>{5, 40, 12});
    StateData::AppData.MegaSpinAwards = Quorvel::List<std::int64_t>(std::vector<std::int64_t>{});
    auto* tower = Open();
    ASSERT_TRUE(tower);
    ASSERT_TRUE(host.RunUntil([&] { return tower->balanceController->Panel(); }, 3));
    Seconds(0.2);
    auto* panel = tower->balanceController->Panel();
    auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
    EXPECT_EQ(panel->startCaption->GetText(), "BOOST BALANCE UP TO " + currency->ToFormattedDefault(40));
    EXPECT_EQ(panel->boosterCaption->GetText(), "BOOST BALANCE");
    EXPECT_EQ(panel->boosterButton->CountFormat, "{0} LEFT");
    // The counter shows the "TowerJump" power-ups, hidden at none.
    EXPECT_EQ(panel->boosterButton->boosterCountText->GetText(), "2 LEFT");
    EXPECT_TRUE(panel->boosterButton->boosterCounterContainer->ActiveSelf());
    auto user = StateData::LastUser();
    user.Powerups = Quorvel::List<Networking::NWPowerup>::Empty();
    StateData::SetLastUser(user);
    // No frame is run after SetLastUser: the counter hides as part of the record change.
    EXPECT_FALSE(panel->boosterButton->boosterCounterContainer->ActiveSelf());
}

// A text is drawn on one line inside its own rectangle.
::testing::AssertionResult OnOneLineInside(Engine::Text& text) {
    // The text is measured against its own rectangle, so a text that fits a larger parent but
    // spills out of its own place still fails.
    const auto box = text.GetGameObject().GetTransformAs<Engine::RectTransform>()->GetRect();
    const Engine::Vector2 drawn = text.RenderedSize();
    const auto lines = text.Layout().lines.size();
    // Half a unit is allowed for rounding: 100.4 drawn in a width of 100 passes, 100.6 does not.
    if (lines == 1 && drawn.x <= box.width + 0.5f && drawn.y <= box.height + 0.5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.GetText() << ": " << lines << " lines, drawn " << drawn.x
                                         << "x" << drawn.y << " in " << box.width << "x" << box.height;
}

// The largest amounts a record can hold show on one line inside their places:
// the balance, every level's prize, the open level's prize and stake, and the
// empty balance's captions with the largest award.
TEST_F(TowerBalance, TheLargestBalanceStakesAndAwardsShowOnOneLineInTheirPlace) {
    constexpr std::int64_t largest = INT64_MAX;
    GoalsTest::DataCopy data;
    data.Edit("towerdata.json", [&](boost::json::value& v) {
        for (auto& stage : v.as_array())
            for (auto& level : stage.as_array()) level.as_object()["amount"] = largest;
    });
    data.Edit("player.json", [&](boost::json::value& v) {
        v.as_object()["account"] = largest;
        v.as_object()["rank"] = 5;
        v.as_object()["onboard_game"] = nullptr;
    });
    StartTower({}, &data);
    auto* tower = Open();
    ASSERT_TRUE(tower);
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEFAULT; }, 3));
    auto* info = SelectLevel(*tower, 1);
    ASSERT_TRUE(info);
    Seconds(0.4);
    const std::string shown =
        Services::ServiceLocator::Get<Services::CurrencyService>()->ToFormattedDefault(largest);
    EXPECT_EQ(tower->balanceController->amountTextField->GetText(), shown);
    EXPECT_TRUE(OnOneLineInside(*tower->balanceController->amountTextField));
    for (const auto& [level, b] : tower->listController->Buttons()) {
        // Searches for the amount instead of comparing the whole text, because the button may
        // write more around it.
        EXPECT_NE(b->TextField->GetText().find(shown), std::string::npos) << "level " << level;
        EXPECT_TRUE(OnOneLineInside(*b->TextField)) << "level " << level;
    }
    EXPECT_NE(info->riskTextField->GetText().find(shown), std::string::npos)
        << info->riskTextField->GetText();
    EXPECT_TRUE(OnOneLineInside(*info->amountTextField));
    EXPECT_TRUE(OnOneLineInside(*info->riskTextField));
    Shot("tower-largest-amounts");

    // At an empty balance, the captions name the largest award.
    StateData::AppData.BasicSpinAwards = Quorvel::List<std::int64_t>(std::vector<std::int64_t>{5, largest});
    StateData::AppData.MegaSpinAwards = Quorvel::List<std::int64_t>(std::vector<std::int64_t>{largest});
    // The tower was opened with a full balance, so the account is emptied in the record and the
    // check for it called by hand; no server is asked.
    auto user = StateData::LastUser();
    user.Account = 0;
    StateData::SetLastUser(user);
    ASSERT_TRUE(tower->balanceController->HandlePossibleEmpty({}));
    ASSERT_TRUE(host.RunUntil([&] { return tower->balanceController->Panel(); }, 3));
    Seconds(0.5);
    auto* panel = tower->balanceController->Panel();
    for (auto* caption : {panel->startCaption, panel->boosterCaption}) {
        EXPECT_EQ(caption->GetText(), "BOOST BALANCE UP TO " + shown);
        EXPECT_TRUE(OnOneLineInside(*caption));
    }
    Shot("tower-largest-awards");
}

// The markers beside the ladder, the best level reached and the level that
// unlocks cash-out, show their words on one line inside the marker.
TEST_F(TowerFixture, TheCashOutAndBestMarkersShowOnOneLineInTheirPlace) {
    StartTower();
    StateData::CharityData.MinCashoutLevel = 3;  // as the server's charity data has it
    auto* tower = Open();
    ASSERT_TRUE(tower);
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEFAULT; }, 3));
    Seconds(0.5);
    auto* list = tower->listController;
    ASSERT_TRUE(list->cashOutMarker && list->highScoreMarker);
    // The marker shows only while the cash-out level differs from the best level reached. With
    // both at the same level it would stay hidden.
    ASSERT_TRUE(list->cashOutMarker->GetGameObject().ActiveInHierarchy())
        << "the cash-out level (3) is not the best reached (2)";
    const std::pair<Engine::Text*, const char*> markers[] = {
        {list->cashOutField, TowerListController::CASH_OUT_TEXT},
        {list->highScoreField, TowerListController::BEST_TEXT},
    };
    for (const auto& [field, words] : markers) {
        SCOPED_TRACE(words);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetText(), words);
        EXPECT_TRUE(OnOneLineInside(*field));
    }
    Shot("tower-markers");
}

// Two clocks run here: the client's virtual one, which the test can pass in an instant, and the
// server's real one, which decides whether the refill is due. The test first shows that the client
// does not ask too early, then waits in real time so that the server has the refill ready when it
// does ask.
TEST_F(TowerBalance, OutOfTriesTheUserIsFetchedWhenTheRefillIsDue) {
    StartTower({"--tower", "zero-balance=1500", "--tower", "spins=0", "--tower", "refill=100"});
    auto* tower = Open();
    ASSERT_TRUE(tower);
    ASSERT_TRUE(host.RunUntil([&] { return tower->TowerState() == TowerState::DEACTIVATED; }, 3));
    auto* panel = tower->balanceController->Panel();
    ASSERT_TRUE(panel);
    const int msToPenny = StateData::LastUser().MsToPenny;
    ASSERT_GT(msToPenny, 0);
    Seconds(1.1);
    // Taken before the tap, so that the real wait below covers at least the whole time to the
    // refill.
    const auto start = std::chrono::steady_clock::now();
    Tap(panel->defaultOptionButton->GetGameObject());
    Seconds(0.6);
    EXPECT_EQ(TopAlertTitle(), ZeroBalancePanel::OUT_OF_TRIES_TITLE);
    EXPECT_TRUE(panel->RefreshScheduled());
    const int before = Count("GET /users?projection=standard");
    // Together with the 0.6 s above this stops 0.2 s short of the refill. With 1500 ms it runs 0.7
    // s and ends 1.3 s after the tap; the 0.5 s further down then goes past it.
    Seconds(msToPenny / 1000.0 - 0.8);
    EXPECT_EQ(Count("GET /users?projection=standard"), before);
    // Let the server's own (real) clock reach the refill before the client asks.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(msToPenny + 200));
    Seconds(0.5);
    // Exactly one fetch: the scheduled refresh must not repeat once it has its answer.
    EXPECT_EQ(Count("GET /users?projection=standard"), before + 1);
    // The amount given to the server as refill, so the new balance came from the fetch and not
    // from the client.
    EXPECT_EQ(StateData::LastUser().Account, 100);
    ASSERT_TRUE(TapAlertButton("GO TO GOALS"));
}

}  // namespace
}  // namespace TowerTest
