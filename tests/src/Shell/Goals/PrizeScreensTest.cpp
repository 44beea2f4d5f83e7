// The reward reveal's item parts, the prize wheels against the server's
// awards and refusals, and the first week's daily prize screen.

#include <chrono>
#include <limits>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/Components/Prizes/DailyPrizeCellView.h"
#include "src/Shared/Components/Timers/CountdownTimer.h"
#include "src/Shared/Components/Wheels/PrizeWheelView.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shell/Goals/AwardTokensScreen.h"
#include "src/Shell/Goals/DailyPrizeScreen.h"
#include "src/Shell/Goals/GoalCard.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "support/RewritingProxy.h"
#include "tests/src/Shell/Goals/GoalsFixture.h"

namespace GoalsTest {
namespace {

using Services::AwardTokensType;

class PrizeScreensTest : public GoalsFixture {
protected:
    AwardTokensScreen* Wheel() const { return dynamic_cast<AwardTokensScreen*>(screens->ActiveScreen()); }
    DailyPrizeScreen* Daily() const { return dynamic_cast<DailyPrizeScreen*>(screens->ActiveScreen()); }

    AwardTokensScreen* OpenWheel(AwardTokensType type) {
        screens->ShowWithState<AwardTokensScreen, AwardTokensType>(AwardTokensScreen::TEMPLATE_KEY, type);
        EXPECT_TRUE(host.RunUntil([&] { return Wheel() && Wheel()->Initialized(); }, 5));
        Seconds(0.2);
        return Wheel();
    }
    // Presses the wheel's start button and waits for the landing.
    void SpinAndLand(AwardTokensScreen* screen) {
        Tap(screen->spinner->StartButton().GetGameObject());
        ASSERT_TRUE(host.RunUntil([&] { return screen->resultOverlay->ActiveSelf(); }, 15));
    }
    void SetUserItem(const std::string& type, std::int64_t quantity) {
        auto record = std::make_shared<Networking::NWItem>();
        record->ItemType = type;
        record->Quantity = quantity;
        items->GetItem(type)->UpdateUserItem(record);
    }
    // Opens the reveal of `amount` of the item; `closed` turns true when it
    // has been dismissed.
    RewardScreen* OpenReveal(const std::string& item, std::int64_t amount, bool* closed) {
        RewardScreenState state;
        state.Prize = Networking::NWPrize(amount, item);
        state.Header = "New Prizes";
        Engine::Spawn([](DialogManager* d, RewardScreenState s, bool* done) -> Engine::Task<void> {
            co_await d->ShowAsync<RewardScreen, RewardScreenState>(RewardScreen::TEMPLATE_KEY, s);
            *done = true;
        }(dialogs, state, closed));
        if (!host.RunUntil([&] { return dynamic_cast<RewardScreen*>(dialogs->Top()) != nullptr; }, 5))
            return nullptr;
        auto* reveal = dynamic_cast<RewardScreen*>(dialogs->Top());
        return host.RunUntil([&] { return reveal->ItemTile() != nullptr; }, 5) ? reveal : nullptr;
    }
};

TEST_F(PrizeScreensTest, ItemPartsFlyIntoTheTileCountUpAndWrapIntoWholeItems) {
    StartServer();
    struct Case {
        std::int64_t start, amount;
        int flyers;
        std::vector<float> angles;
        std::int64_t gained, final;
    };
    const Case cases[] = {
        {98, 3, 3, {90, 210, 330}, 1, 1},
        {0, 250, 8, {90, 135, 180, 225, 270, 315, 360, 405}, 2, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        SetUserItem("LoyaltyPointParts", c.start);
        bool closed = false;
        auto* reveal = OpenReveal("LoyaltyPointParts", c.amount, &closed);
        ASSERT_TRUE(reveal);
        auto* tile = reveal->ItemTile();
        EXPECT_EQ(tile->Progress(), c.start);
        const auto quantity = tile->Quantity();
        std::int64_t highest = 0;
        for (int i = 0; i < 64 * 5; ++i) {
            Frames(1);
            highest = std::max(highest, tile->Progress());
        }
        EXPECT_EQ(reveal->LastFlyerCount(), c.flyers);
        for (int k = 0; k < c.flyers; ++k)
            EXPECT_FLOAT_EQ(RewardScreen::FlyerAngle(k, c.flyers), c.angles[k]);
        EXPECT_EQ(highest, 100);
        EXPECT_EQ(tile->Quantity(), quantity + c.gained);
        EXPECT_EQ(tile->Progress(), c.final);
        Shot("reveal-item-" + std::to_string(c.amount));
        EXPECT_TRUE(reveal->InputEnabled());
        Tap(reveal->claimButton->GetGameObject());
        ASSERT_TRUE(host.RunUntil([&] { return closed; }, 5));
    }
}

// A whole item is revealed as whole items (one Mega Spin won: one more, no
// parts flying, no "1/100"); the largest 64-bit award of parts is added with
// its range checked and leaves the progress inside 0..99.
TEST_F(PrizeScreensTest, WholeItemsCountWholeAndTheLargestAwardStaysInRange) {
    StartServer();
    struct Case {
        const char* item;
        std::int64_t start, amount;
        std::int64_t gained, progress;
        int flyers;
    };
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"MegaSpin", 0, 1, 1, 0, 0},
        {"MegaSpin", 2, 3, 3, 0, 0},
        {"LoyaltyPointParts", 30, kLargest, kLargest / 100, kLargest % 100, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.amount));
        SetUserItem(c.item, c.start);
        bool closed = false;
        auto* reveal = OpenReveal(c.item, c.amount, &closed);
        ASSERT_TRUE(reveal);
        auto* tile = reveal->ItemTile();
        const auto quantity = tile->Quantity();
        for (int i = 0; i < 64 * 5; ++i) {
            Frames(1);
            EXPECT_GE(tile->Progress(), 0);
            EXPECT_LE(tile->Progress(), 100);
        }
        EXPECT_EQ(reveal->LastFlyerCount(), c.flyers);
        EXPECT_EQ(tile->Quantity(), quantity + c.gained);
        EXPECT_EQ(tile->Progress(), c.progress);
        Tap(reveal->claimButton->GetGameObject());
        ASSERT_TRUE(host.RunUntil([&] { return closed; }, 5));
    }
}

TEST_F(PrizeScreensTest, BasicSpinsLandOnTheServersAwardGiveANewAwardItsSliceAndRunOut) {
    DataCopy data;
    data.Edit("world.json", [](boost::json::value& v) {
        v.as_object()["spinPrizes"].as_object()["BasicSpin"] = boost::json::array{20, 33, 5};
    });
    StartServer({}, &data);
    auto* screen = OpenWheel(AwardTokensType::Basic);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->boostersLeftBadge->ActiveSelf());
    EXPECT_EQ(screen->boostersLeftLabel->GetText(), "3 LEFT");
    EXPECT_FALSE(screen->rankBanner->ActiveSelf());
    EXPECT_EQ(screen->spinner->Wheel().Slices().size(), 6u);
    Shot("wheel");
    SpinAndLand(screen);
    Shot("wheel-landed");
    const auto& wheel = screen->spinner->Wheel();
    EXPECT_EQ(wheel.Slices()[static_cast<std::size_t>(wheel.LandedIndex())].Value(), 20);
    EXPECT_EQ(screen->resultOverlayText->GetText(), Services::CurrencyService().ToFormattedDefault(20));
    // The basic badge stays while the wheel turns; the screen closes after the end delay.
    EXPECT_TRUE(screen->boostersLeftBadge->ActiveSelf());
    ASSERT_TRUE(host.RunUntil([&] { return Wheel() == nullptr; }, 5));

    // 33 is not among the basic awards: it gets a slice of its own, and the wheel lands there.
    screen = OpenWheel(AwardTokensType::Basic);
    SpinAndLand(screen);
    EXPECT_EQ(screen->spinner->Wheel().Slices().size(), 7u);
    EXPECT_EQ(screen->spinner->Wheel()
                  .Slices()[static_cast<std::size_t>(screen->spinner->Wheel().LandedIndex())]
                  .Value(),
              33);
    ASSERT_TRUE(host.RunUntil([&] { return Wheel() == nullptr; }, 5));
    screen = OpenWheel(AwardTokensType::Basic);
    SpinAndLand(screen);
    ASSERT_TRUE(host.RunUntil([&] { return Wheel() == nullptr; }, 5));
    EXPECT_EQ(StateData::LastUser().Account, 500 + 20 + 33 + 5);

    // None left: the out-of-spins alert, and no request.
    screen = OpenWheel(AwardTokensType::Basic);
    EXPECT_FALSE(screen->boostersLeftBadge->ActiveSelf());
    const int uses = Sent("POST /users/use_item");
    Tap(screen->spinner->StartButton().GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return TopAlert() != nullptr; }, 5));
    EXPECT_EQ(TopAlertTitle(), "Out of Basic Spins");
    Seconds(1);
    EXPECT_EQ(Sent("POST /users/use_item"), uses);
    EXPECT_TRUE(Wheel() != nullptr);
    EXPECT_TRUE(TapAlertButton("NOT NOW"));
}

TEST_F(PrizeScreensTest, AMegaSpinLandsOnItsAwardAndBelowTheRankTheWheelNeverAsks) {
    DataCopy data;
    data.Edit("player.json", [](boost::json::value& v) {
        v.as_object()["rank"] = 12;
        for (auto& item : v.as_object()["inventory"].as_array())
            if (item.as_object()["itemType"] == "MegaSpin") item.as_object()["quantity"] = 1;
    });
    StartServer({}, &data);
    auto* screen = OpenWheel(AwardTokensType::Mega);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->rankBanner->ActiveSelf());
    SpinAndLand(screen);
    EXPECT_EQ(screen->resultOverlayText->GetText(), Services::CurrencyService().ToFormattedDefault(250));
    // The mega badge hides when the wheel starts.
    EXPECT_FALSE(screen->boostersLeftBadge->ActiveSelf());
    ASSERT_TRUE(host.RunUntil([&] { return Wheel() == nullptr; }, 5));

    // Below the minimum rank: the banner, a disabled wheel, no request.
    auto user = StateData::LastUser();
    user.Rank = 3;
    StateData::SetLastUser(user);
    SetUserItem("MegaSpin", 1);
    screen = OpenWheel(AwardTokensType::Mega);
    EXPECT_TRUE(screen->rankBanner->ActiveSelf());
    EXPECT_EQ(screen->rankField->GetText(), "10");
    const int uses = Sent("POST /users/use_item");
    Tap(screen->spinner->StartButton().GetGameObject());
    screen->spinner->Wheel().Spin();
    Seconds(2);
    EXPECT_EQ(Sent("POST /users/use_item"), uses);
}

// The back key closes the wheel before a spin, and is ignored from the press
// of the start button (the request, the turning, the result) until the screen
// closes itself: the award is shown and reaches the balance.
TEST_F(PrizeScreensTest, TheBackKeyIsIgnoredFromThePressUntilTheWheelClosesItself) {
    StartServer();
    auto* screen = OpenWheel(AwardTokensType::Basic);
    ASSERT_TRUE(screen);
    backKeyDown = true;
    Frames(2);
    ASSERT_TRUE(host.RunUntil([&] { return Wheel() == nullptr; }, 5)) << "the back key closes an idle wheel";

    screen = OpenWheel(AwardTokensType::Basic);
    ASSERT_TRUE(screen);
    const std::int64_t before = StateData::LastUser().Account;
    Tap(screen->spinner->StartButton().GetGameObject());
    backKeyDown = true;  // while the request is out
    Frames(2);
    ASSERT_EQ(Wheel(), screen);
    ASSERT_TRUE(host.RunUntil([&] { return screen->spinParticles->ActiveSelf(); }, 15));
    Seconds(0.5);
    backKeyDown = true;  // while the wheel turns
    Frames(2);
    ASSERT_EQ(Wheel(), screen);
    ASSERT_TRUE(host.RunUntil([&] { return screen->resultOverlay->ActiveSelf(); }, 15));
    backKeyDown = true;  // while the result shows
    Frames(2);
    ASSERT_EQ(Wheel(), screen);
    EXPECT_EQ(screen->resultOverlayText->GetText(), Services::CurrencyService().ToFormattedDefault(20));
    ASSERT_TRUE(host.RunUntil([&] { return Wheel() == nullptr; }, 5));
    EXPECT_EQ(StateData::LastUser().Account, before + 20);
    EXPECT_EQ(Sent("POST /users/use_item"), 1);
}

TEST_F(PrizeScreensTest, ThePennyCapRefusalExplainsItselfAndLeadsToTheGoals) {
    StartServer({"--spin-refusal", "45"});
    screens->Show(std::string(ArcadeScreen::TEMPLATE_KEY));
    ASSERT_TRUE(host.RunUntil(
        [&] { return Arcade() && !Arcade()->IsUpdatingGoals() && Arcade()->Initialized(); }, 20));
    auto* screen = OpenWheel(AwardTokensType::Basic);
    Tap(screen->spinner->StartButton().GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return TopAlert() != nullptr; }, 10));
    EXPECT_EQ(TopAlertTitle(), "Oops, hold up!");
    EXPECT_TRUE(TopAlert()->childContainer && TopAlert()->childContainer->ChildCount() > 0);
    EXPECT_TRUE(LoggedText("Error in AwardTokenScreen: "));
    Seconds(1);
    EXPECT_EQ(Wheel(), nullptr);
    EXPECT_TRUE(TapAlertButton("GO TO GOALS"));
    ASSERT_TRUE(host.RunUntil([&] { return Arcade() != nullptr; }, 5));
}

// A hostile server answers the spin with every number below zero: the spin
// is refused as a bad answer. The player reads that something went wrong;
// no prize is shown (not "$0.00"), the wheel does not turn, and the hostile
// balance is never kept. The server spent the spin all the same: the player
// is read once more, and the spins left and the balance follow the server.
TEST_F(PrizeScreensTest, ANegativeAwardIsRefusedWithAnErrorAndNoPrizeOrBalanceDrawn) {
    StartServer({"--garble", "/users/use_item=negative"});
    const std::int64_t before = StateData::LastUser().Account;
    const std::int64_t spinsBefore = items->GetItem("BasicSpin")->WholeQuantity();
    ASSERT_GT(spinsBefore, 0);
    const int readsBefore = Sent("GET /users?projection=standard");
    auto* screen = OpenWheel(AwardTokensType::Basic);
    ASSERT_TRUE(screen);
    Engine::Ref<Engine::GameObject> overlay(screen->resultOverlay);
    bool overlayShown = false, turned = false, hostileKept = false;
    const auto watch = [&] {
        if (overlay && overlay->ActiveSelf()) overlayShown = true;
        if (Wheel() && Wheel()->spinner->Wheel().Rotation() != 0) turned = true;
        if (StateData::LastUser().Account < 0 || items->GetItem("BasicSpin")->WholeQuantity() < 0)
            hostileKept = true;
    };
    Tap(screen->spinner->StartButton().GetGameObject());
    ASSERT_TRUE(host.RunUntil(
        [&] {
            watch();
            return TopAlert() != nullptr;
        },
        10));
    Shot("wheel-negative-award");
    EXPECT_EQ(TopAlertTitle(), "Hmm...");
    EXPECT_TRUE(LoggedText("Refused the spin's answer"));
    EXPECT_EQ(Sent("POST /users/use_item"), 1) << "the spin is sent once";
    EXPECT_TRUE(host.RunUntil(
        [&] {
            watch();
            return items->GetItem("BasicSpin")->WholeQuantity() == spinsBefore - 1;
        },
        10))
        << "the spins left stayed at " << items->GetItem("BasicSpin")->WholeQuantity()
        << " after the server spent one";
    Seconds(1);
    watch();
    EXPECT_FALSE(overlayShown) << "a prize was shown";
    EXPECT_FALSE(turned) << "the wheel turned";
    EXPECT_FALSE(hostileKept) << "the hostile answer's numbers were kept";
    EXPECT_EQ(Wheel(), nullptr);
    EXPECT_EQ(Sent("GET /users?projection=standard") - readsBefore, 1)
        << "the player is read once after the refusal";
    const auto held = host.Run(api->ExecuteRequest(
        std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::all)));
    EXPECT_GE(held.Account, before);
    EXPECT_EQ(StateData::LastUser().Account, held.Account);
    EXPECT_TRUE(TapAlertButton("CLOSE"));
}

TEST_F(PrizeScreensTest, TheRankRefusalShowsTheMegaWheelsMinimumRank) {
    DataCopy data;
    data.Edit("player.json", [](boost::json::value& v) {
        for (auto& item : v.as_object()["inventory"].as_array())
            if (item.as_object()["itemType"] == "MegaSpin") item.as_object()["quantity"] = 1;
    });
    StartServer({"--spin-refusal", "80"}, &data);
    // The client thinks the player is past the gate; the server does not.
    auto user = StateData::LastUser();
    user.Rank = 12;
    StateData::SetLastUser(user);
    auto* screen = OpenWheel(AwardTokensType::Mega);
    Tap(screen->spinner->StartButton().GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return TopAlert() != nullptr; }, 10));
    EXPECT_EQ(TopAlertTitle(), "Unlock the Mega Wheel!");
    auto* child = TopAlert()->childContainer.Get();
    ASSERT_TRUE(child && child->ChildCount() > 0);
    auto* text = child->GetComponentInChildren<Engine::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "10");
    EXPECT_TRUE(TapAlertButton("OK"));
}

TEST_F(PrizeScreensTest, TheDailyPrizeMapsDaysToCellsClaimsTodayAndRefetchesThreeSecondsAfterTheCountdown) {
    EXPECT_EQ(DailyPrizeScreen::MapStatuses(
                  {DailyPrizeScreen::Status::Claimed, DailyPrizeScreen::Status::Missed,
                   DailyPrizeScreen::Status::Available, DailyPrizeScreen::Status::Upcoming,
                   DailyPrizeScreen::Status::Upcoming, DailyPrizeScreen::Status::Upcoming,
                   DailyPrizeScreen::Status::Upcoming, DailyPrizeScreen::Status::Upcoming}),
              (std::vector<DailyPrizeScreen::CellStatus>{
                  DailyPrizeScreen::CellStatus::Claimed, DailyPrizeScreen::CellStatus::Missed,
                  DailyPrizeScreen::CellStatus::Active, DailyPrizeScreen::CellStatus::Next,
                  DailyPrizeScreen::CellStatus::Later, DailyPrizeScreen::CellStatus::Later,
                  DailyPrizeScreen::CellStatus::Later, DailyPrizeScreen::CellStatus::Later}));
    StartServer({"--week1", "2,3,1,0,0,0,0,0:3"});
    ASSERT_TRUE(StateData::LastUser().IsWeek1PrizeAvailable());
    // The client's clock stands 2 s before the next day, so its countdown runs 2 s of app time.
    const auto nextDay = StateData::LastUser().Profile.Week1Prizes.NextTs;
    Engine::DateTime::SetNowOverride(nextDay - Engine::TimeSpan::FromSeconds(2));
    screens->ShowWithState<DailyPrizeScreen, bool>(DailyPrizeScreen::TEMPLATE_KEY, true);
    ASSERT_TRUE(host.RunUntil([&] { return Daily() && Daily()->Initialized(); }, 5));
    auto* screen = Daily();
    ASSERT_EQ(screen->cells.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(screen->cells[k]->Cell().button.Interactive, k == 2) << k;
    EXPECT_EQ(screen->button->Label(), "CLAIM TODAY'S PRIZE!");
    EXPECT_EQ(screen->timer->textField->GetText().rfind("Get a free prize each day your first week!", 0), 0u);
    EXPECT_EQ(screen->overlayPrizeText->GetText(), Services::CurrencyService().ToFormattedDefault(30));
    Shot("daily");

    screen->cells[2]->Touch().OnClick().Invoke();
    ASSERT_TRUE(host.RunUntil([&] { return screen->button->Label() == "CONTINUE"; }, 5));
    const double claimed = Engine::Time::UnscaledTime();
    EXPECT_EQ(Sent("POST /users/claim_week_1_prize"), 1);
    EXPECT_TRUE(screen->overlayCanvasGroup->GetGameObject().ActiveSelf());
    EXPECT_EQ(StateData::LastUser().Account, 530);
    Seconds(0.2);
    EXPECT_TRUE(screen->button->Interactive());
    EXPECT_EQ(screen->timer->textField->GetText().rfind("You claimed today's prize!", 0), 0u);

    // The server's day turns over on its own (real) clock at the time it gave
    // as the next day, written to the whole second: let that time pass, however
    // long the server took to start. The countdown (2 s from the claim) ends,
    // and 3 s later the user is read again.
    const auto turnover =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(nextDay.UnixMilliseconds())) +
        std::chrono::milliseconds(1100);
    ASSERT_LT(turnover - std::chrono::system_clock::now(), std::chrono::seconds(60))
        << "the server's next day is near";
    std::this_thread::sleep_until(turnover);
    const int reads = Sent("GET /users?projection=standard");
    ASSERT_TRUE(host.RunUntil([&] { return Sent("GET /users?projection=standard") > reads; }, 10));
    EXPECT_NEAR(Engine::Time::UnscaledTime() - claimed, 5.0, 0.2);
    Seconds(0.3);
    EXPECT_EQ(screen->button->Label(), "CLAIM TODAY'S PRIZE!");
    EXPECT_TRUE(screen->cells[3]->Cell().button.Interactive);
}

// The screen stays open across the day change: the day it opened on is
// missed, the next one opens, and the claim's overlay tells what the server
// paid for that day, not the amount prepared when the screen opened.
TEST_F(PrizeScreensTest, ADayChangeWithTheScreenOpenShowsTheAmountPaidOnTheOverlay) {
    StartServer({"--week1", "2,3,1,0,0,0,0,0:4"});
    const auto nextDay = StateData::LastUser().Profile.Week1Prizes.NextTs;
    Engine::DateTime::SetNowOverride(nextDay - Engine::TimeSpan::FromSeconds(2));
    screens->ShowWithState<DailyPrizeScreen, bool>(DailyPrizeScreen::TEMPLATE_KEY, true);
    ASSERT_TRUE(host.RunUntil([&] { return Daily() && Daily()->Initialized(); }, 5));
    auto* screen = Daily();
    const Services::CurrencyService currency;
    EXPECT_EQ(screen->overlayPrizeText->GetText(), currency.ToFormattedDefault(30));

    // The server's day turns on its own clock at the time it gave as the next
    // day (4 s from its start, however long it took to start); then the
    // screen's countdown ends and it reads the player again, over real HTTP.
    std::this_thread::sleep_until(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(nextDay.UnixMilliseconds())) +
        std::chrono::milliseconds(500));
    const auto openDay = [&] {
        return screen->cells.size() == 8 && screen->cells[3]->Cell().button.Interactive;
    };
    bool open = false;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !open && std::chrono::steady_clock::now() < deadline;)
        open = host.RunUntil(openDay, 1);
    ASSERT_TRUE(open);
    EXPECT_EQ(screen->button->Label(), "CLAIM TODAY'S PRIZE!");
    const auto accountBefore = StateData::LastUser().Account;
    screen->cells[3]->Touch().OnClick().Invoke();
    ASSERT_TRUE(host.RunUntil([&] { return screen->button->Label() == "CONTINUE"; }, 5));
    EXPECT_EQ(Sent("POST /users/claim_week_1_prize"), 1);
    EXPECT_EQ(StateData::LastUser().Account - accountBefore, 40) << "the server paid the fourth day";
    EXPECT_TRUE(screen->overlayCanvasGroup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->overlayPrizeText->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen->overlayPrizeText->GetText(), currency.ToFormattedDefault(40));
}

// The day a claim took, from the statuses before and in its answer.
TEST(DailyPrizeClaimedDay, IsTheDayTheAnswerNewlyMarksClaimed) {
    using S = DailyPrizeScreen::Status;
    struct Case {
        const char* name;
        std::vector<S> before, after;
        std::optional<std::size_t> day;
    };
    const Case cases[] = {
        {"the day open", {S::Claimed, S::Available, S::Upcoming}, {S::Claimed, S::Claimed, S::Upcoming}, 1},
        {"the day turned on the server since the last read",
         {S::Claimed, S::Available, S::Upcoming},
         {S::Claimed, S::Missed, S::Claimed},
         2},
        {"an answer that marks nothing: the day asked for",
         {S::Missed, S::Available, S::Upcoming},
         {S::Missed, S::Available, S::Upcoming},
         1},
        {"nothing open, nothing claimed", {S::Claimed, S::Upcoming}, {S::Claimed, S::Upcoming}, std::nullopt},
    };
    for (const auto& c : cases) {
        Quorvel::List<S> before, after;
        for (auto s : c.before) before.Add(s);
        for (auto s : c.after) after.Add(s);
        EXPECT_EQ(DailyPrizeScreen::ClaimedDay(before, after), c.day) << c.name;
    }
}

TEST_F(PrizeScreensTest, WithNoDayAvailableOrFewerDaysTheScreenStaysOpenWithoutAnError) {
    DataCopy data;
    data.Edit("appdata.json", [](boost::json::value& v) {
        auto& prizes = v.as_object()["week1Prizes"].as_array();
        prizes.resize(6);
    });
    StartServer({"--week1", "2,3,2,0,0,0,0,0"}, &data);
    screens->ShowWithState<DailyPrizeScreen, bool>(DailyPrizeScreen::TEMPLATE_KEY, false);
    ASSERT_TRUE(host.RunUntil([&] { return Daily() && Daily()->Initialized(); }, 5));
    Seconds(1);
    auto* screen = Daily();
    ASSERT_TRUE(screen);
    EXPECT_EQ(TopAlert(), nullptr) << TopAlertTitle();
    EXPECT_EQ(screen->button->Label(), "CONTINUE");
    EXPECT_FALSE(screen->button->Interactive());
    EXPECT_EQ(screen->timer->textField->GetText().rfind("You claimed today's prize!", 0), 0u);
    EXPECT_EQ(screen->cells.size(), 6u);
    EXPECT_TRUE(LoggedText("showing 6 days"));
}

// However many digits a day's amount has (up to the largest a reply can
// hold), each cell shows it on one line inside the cell, and the claim's
// overlay inside its own box.
TEST_F(PrizeScreensTest, TheDailyPrizeDrawsEveryAmountInsideItsCellAndTheOverlay) {
    StartServer({"--week1", "2,1,0,0,0,0,0,0"});
    const std::int64_t amounts[] = {30, 123456789012, INT64_MAX};
    for (const std::int64_t amount : amounts) {
        SCOPED_TRACE(amount);
        for (std::size_t k = 0; k < StateData::AppData.Week1Prizes.Count(); ++k)
            StateData::AppData.Week1Prizes[k].Cash = amount;
        screens->ShowWithState<DailyPrizeScreen, bool>(DailyPrizeScreen::TEMPLATE_KEY, true);
        ASSERT_TRUE(host.RunUntil([&] { return Daily() && Daily()->Initialized(); }, 5));
        Seconds(0.2);
        auto* screen = Daily();
        ASSERT_EQ(screen->cells.size(), 8u);
        const auto inside = [](Engine::Text& text) {
            const auto box = text.GetGameObject().GetTransformAs<Engine::RectTransform>()->GetRect();
            const Engine::Vector2 drawn = text.RenderedSize();
            return drawn.x <= box.width + 0.5f && drawn.y <= box.height + 0.5f;
        };
        for (std::size_t k = 0; k < 8; ++k) {
            auto& text = screen->cells[k]->CentreText();
            EXPECT_TRUE(inside(text)) << "day " << k + 1 << " " << text.GetText() << " drawn "
                                      << text.RenderedSize().x << "x" << text.RenderedSize().y;
        }
        screen->overlayCanvasGroup->GetGameObject().SetActive(true);
        EXPECT_TRUE(inside(*screen->overlayPrizeText)) << screen->overlayPrizeText->GetText();
        Shot("daily amounts " + std::to_string(amount));
        screens->Clear();
    }
}

// A goal claim, a spin and the daily prize whose answer is in doubt: the
// server acted on the request, then its answer was held past the client's
// time-out, could not be read, was lost on its way (a proxy between the two
// drops it) or turned into a gateway's 502, 503 or 522. Each is sent once,
// the player is read after it, and the top bar and the screen end on the
// server's figures.
enum class Road { Claim, Spin, Daily };
// What the proxy in front of the server does to the request's reply.
constexpr int NO_PROXY = -1;
constexpr int DROPPED = 0;
struct InDoubtRow {
    const char* name;
    Road road;
    std::string path;
    std::vector<std::string> fault;  // the server's own fault settings
    std::int64_t paid;               // cents the server pays for the one request
    int proxied = NO_PROXY;          // DROPPED, or the status the proxy answers with instead
};

class InDoubtTest : public PrizeScreensTest, public ::testing::WithParamInterface<InDoubtRow> {
protected:
    InDoubtTest() : timeoutBefore(Networking::Requests::RequestEnvironment::RequestTimeoutInSeconds()) {
        Networking::Requests::RequestEnvironment::SetRequestTimeoutInSeconds(1);
    }
    ~InDoubtTest() override {
        Networking::Requests::RequestEnvironment::SetRequestTimeoutInSeconds(timeoutBefore);
    }
    int timeoutBefore;
};

TEST_P(InDoubtTest, IsSentOnceAndEndsOnTheServersFigures) {
    const auto& row = GetParam();
    DataCopy data;
    data.Edit("world.json", [](boost::json::value& v) {
        v.as_object()["spinPrizes"].as_object()["BasicSpin"] = boost::json::array{20};
    });
    auto args = row.fault;
    for (const char* a : {"--week1", "2,3,1,0,0,0,0,0"}) args.emplace_back(a);
    StartServer(args, &data);
    const std::int64_t before = StateData::LastUser().Account;
    const std::string post = "POST " + row.path;
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;
    if (row.proxied != NO_PROXY) {
        const std::string path = Quorvel::TestSupport::LocalServerProcess::ApiVersion() + row.path;
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            server->Host(), [path, status = row.proxied](const std::string& method, const std::string& at,
                                                         ::TestSupport::RewritingProxy::Reply& reply) {
                if (method != "POST" || at != path) return;
                if (status == DROPPED)
                    reply.drop = true;
                else
                    reply.status = status;
            });
        api->redirectAttempt = [post, &proxy](const std::string& what) {
            return what == post ? proxy->Host() : std::string();
        };
    }
    if (row.road == Road::Claim) {
        auto* screen = OpenGoals();
        ASSERT_TRUE(screen);
        auto card = screen->GoalCards().find(21);
        ASSERT_NE(card, screen->GoalCards().end());
        Tap(card->second->GetGameObject());
    } else if (row.road == Road::Spin) {
        auto* screen = OpenWheel(AwardTokensType::Basic);
        ASSERT_TRUE(screen);
        Tap(screen->spinner->StartButton().GetGameObject());
    } else {
        screens->ShowWithState<DailyPrizeScreen, bool>(DailyPrizeScreen::TEMPLATE_KEY, true);
        ASSERT_TRUE(host.RunUntil([&] { return Daily() && Daily()->Initialized(); }, 5));
        Daily()->cells[2]->Touch().OnClick().Invoke();
    }
    const std::int64_t paid = before + row.paid;
    const std::string paidText =
        "$" + std::to_string(paid / 100) + "." + (paid % 100 < 10 ? "0" : "") + std::to_string(paid % 100);
    EXPECT_TRUE(host.RunUntil(
        [&] {
            // The top bar is drawn (and follows the player) over the goals
            // screen; the wheel and the daily prize cover it.
            return StateData::LastUser().Account == before + row.paid &&
                   (row.road != Road::Claim || bars.topBar->userAccountTokensValue->GetText() == paidText);
        },
        30))
        << "the client holds " << StateData::LastUser().Account << " and shows "
        << bars.topBar->userAccountTokensValue->GetText();
    Seconds(3);  // past the held answer, should anything send again
    EXPECT_EQ(Sent(post), 1) << "the request in doubt is sent once";
    const auto held = host.Run(api->ExecuteRequest(
        std::make_shared<Networking::Requests::GetUserRequest>(Networking::NWUserProjection::standard)));
    EXPECT_EQ(held.Account, before + row.paid) << "the server acted once";
    EXPECT_EQ(StateData::LastUser().Account, held.Account);
    if (row.road == Road::Claim) {
        EXPECT_EQ(bars.topBar->userAccountTokensValue->GetText(), paidText);
        EXPECT_EQ(TopAlert(), nullptr) << "a claim the server paid is told as failed: " << TopAlertTitle();
    }
    if (row.road == Road::Spin) EXPECT_EQ(items->GetItem("BasicSpin")->WholeQuantity(), 2);
    if (row.road == Road::Daily) {
        ASSERT_TRUE(Daily());
        EXPECT_EQ(Daily()->button->Label(), "CONTINUE") << "the paid prize no longer shows READY";
        EXPECT_FALSE(StateData::LastUser().IsWeek1PrizeAvailable());
    }
    Shot(std::string("in-doubt-") + row.name);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, InDoubtTest,
    ::testing::Values(
        InDoubtRow{"ClaimHeldPastTheTimeout",
                   Road::Claim,
                   "/users/progress_trackers/claim",
                   {"--delay-reply", "/users/progress_trackers/claim=2500,1"},
                   25},
        InDoubtRow{"ClaimUnreadable",
                   Road::Claim,
                   "/users/progress_trackers/claim",
                   {"--garble", "/users/progress_trackers/claim=notjson,1"},
                   25},
        InDoubtRow{"ClaimWithoutItsRecord",
                   Road::Claim,
                   "/users/progress_trackers/claim",
                   {"--garble", "/users/progress_trackers/claim=wrongtype:data,1"},
                   25},
        InDoubtRow{"SpinHeldPastTheTimeout",
                   Road::Spin,
                   "/users/use_item",
                   {"--delay-reply", "/users/use_item=2500,1"},
                   20},
        InDoubtRow{
            "SpinUnreadable", Road::Spin, "/users/use_item", {"--garble", "/users/use_item=notjson,1"}, 20},
        InDoubtRow{"DailyPrizeHeldPastTheTimeout",
                   Road::Daily,
                   "/users/claim_week_1_prize",
                   {"--delay-reply", "/users/claim_week_1_prize=2500,1"},
                   30},
        InDoubtRow{"DailyPrizeUnreadable",
                   Road::Daily,
                   "/users/claim_week_1_prize",
                   {"--garble", "/users/claim_week_1_prize=notjson,1"},
                   30},
        InDoubtRow{"ClaimReplyDropped", Road::Claim, "/users/progress_trackers/claim", {}, 25, DROPPED},
        InDoubtRow{"ClaimAnswered503", Road::Claim, "/users/progress_trackers/claim", {}, 25, 503},
        InDoubtRow{"ClaimAnswered502", Road::Claim, "/users/progress_trackers/claim", {}, 25, 502},
        InDoubtRow{"ClaimAnswered522", Road::Claim, "/users/progress_trackers/claim", {}, 25, 522},
        InDoubtRow{"SpinReplyDropped", Road::Spin, "/users/use_item", {}, 20, DROPPED},
        InDoubtRow{"SpinAnswered503", Road::Spin, "/users/use_item", {}, 20, 503},
        InDoubtRow{"SpinAnswered502", Road::Spin, "/users/use_item", {}, 20, 502},
        InDoubtRow{"SpinAnswered522", Road::Spin, "/users/use_item", {}, 20, 522},
        InDoubtRow{"DailyPrizeReplyDropped", Road::Daily, "/users/claim_week_1_prize", {}, 30, DROPPED},
        InDoubtRow{"DailyPrizeAnswered503", Road::Daily, "/users/claim_week_1_prize", {}, 30, 503},
        InDoubtRow{"DailyPrizeAnswered502", Road::Daily, "/users/claim_week_1_prize", {}, 30, 502},
        InDoubtRow{"DailyPrizeAnswered522", Road::Daily, "/users/claim_week_1_prize", {}, 30, 522}),
    [](const ::testing::TestParamInfo<InDoubtRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GoalsTest
