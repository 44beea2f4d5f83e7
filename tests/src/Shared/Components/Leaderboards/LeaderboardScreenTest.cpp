// The leaderboard screen against the local server: the seven pills and
// their tabs with the view and score renderer of each type, the podium and
// the player's own row, input while a view loads, and the surge push offer.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "src/Shared/Components/Leaderboards/AdhocLeaderboardRankedView.h"
#include "src/Shared/Components/Leaderboards/LeaderboardScreen.h"
#include "src/Shared/Components/Texts/TextScoreExtensions.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "tests/src/Shared/Components/Leaderboards/LeaderboardFixture.h"

namespace LeaderboardTests {
namespace {

using Pill = LeaderboardTypeSelector::PillType;
using LT = LeaderboardType;

// Drives the leaderboard screen through its type selector and checks the texts, active flags and
// rectangles that result. The tests call Begin first, with any server options, and then Open,
// which fills `screen`; Ranked, Feed, Selector and Loaded dereference that pointer and work only
// afterwards. A choice goes from the selector to the screen, which shows either the feed or the
// ranked view and loads its board. Loading spans frames, so Open, Choose and the tests poll with
// Until for a settled state before they assert. Expected amounts mostly come from Rendered, which
// runs the same score renderers the rows are expected to use.
struct LeaderboardScreenTest : LeaderboardFixture {
    LeaderboardScreen* screen = nullptr;

    // Shows the screen with `state` and returns once its first view has settled. ShowAsync is only
    // spawned here, so the screen turns up some frames later and has to be polled for.
    void Open(LT state) {
        Engine::Spawn(
            screens->ShowAsync<LeaderboardScreen, LT>(LeaderboardTemplates::LEADERBOARD_SCREEN, state));
        // The cast gives null while no leaderboard screen is active, so the assignment doubles as
        // the condition. Loaded dereferences `screen`, so this wait has to come before the next
        // one.
        ASSERT_TRUE(
            Until([&] { return (screen = dynamic_cast<LeaderboardScreen*>(screens->ActiveScreen())); }));
        ASSERT_TRUE(Until([&] { return Loaded(); }));
    }
    // CurrentView is tested first because it can be null, and the last term dereferences it. A
    // previously loaded view satisfies this too, so a caller that has just changed the type must
    // also compare the view's Current.
    bool Loaded() const {
        return screen->CurrentView() && screen->InputEnabled() && !screen->CurrentView()->IsBusyLoading();
    }
    LeaderboardScreenRankedView& Ranked() const { return *screen->rankedViewController.Get(); }
    LeaderboardWinningsFeedView& Feed() const { return *screen->feedViewController.Get(); }
    LeaderboardTypeSelector& Selector() const { return *screen->typeSelector.Get(); }
    // Fires the pill's own click event instead of calling SetState, so the selector's handling of
    // a tap is what runs. `at` throws for a pill the screen has not configured.
    void TapPill(Pill pill) { Selector().pillController->Data.at(pill).Pill->OnClick().Invoke(); }
    // Selects a type by code and waits until the view showing is both loaded and set to that type.
    // Checking Loaded alone could pass on the old view before the change takes hold.
    void Choose(LT type) {
        Selector().SetState(type);
        ASSERT_TRUE(Until([&] { return Loaded() && screen->CurrentView()->Current == type; }));
        Frames(3);
    }
    // Lists the tab labels in the order the tab controller keeps them. Entries whose button object
    // is no longer alive are skipped, so tabs left from a previous pill do not count.
    std::vector<std::string> Tabs() const {
        std::vector<std::string> labels;
        for (const auto& [key, button] : Selector().tabController->Data)
            if (button->GetGameObject().IsAlive()) labels.push_back(button->Label());
        return labels;
    }
    // What `render` writes for `score` in the screen's currency.
    static std::string Rendered(const ValueSetDelegate& render, std::int64_t score, bool usd) {
        // The renderer writes into a text component, so a throwaway object carries one for the
        // length of the call.
        auto* go = Engine::GameObject::Create<Engine::RectTransform>("Scratch");
        auto* text = go->AddComponent<Engine::Text>();
        // With `usd` the formatter is built for that currency explicitly; nullopt passes no
        // currency and leaves the choice to the service.
        auto formatter = ServiceLocator::Get<Services::CurrencyService>()->TextFormatterDelegateFactory(
            false, usd ? std::optional(Networking::CurrencyType::Usd) : std::nullopt);
        ColorScheme theme;
        render(*text, score, formatter.get(), &theme, "--", false);
        // The text is copied into a string before its object is destroyed, so the result outlives
        // the component.
        std::string out = text->GetText();
        Engine::GameObject::DestroyImmediate(go);
        return out;
    }
};

// The unknown state is resolved to the activity type, so the screen's State, the active pill and
// the current view must all agree on the feed, with the ranked view's object switched off.
TEST_F(LeaderboardScreenTest, OpenedWithoutAStateItShowsTheWinningsFeed) {
    Begin();
    Open(LT::unknown);
    EXPECT_EQ(screen->State, LT::activity);
    EXPECT_EQ(Selector().pillController->ActiveKey(), Pill::Activity);
    EXPECT_EQ(screen->CurrentView(), &Feed());
    EXPECT_TRUE(Feed().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Ranked().GetGameObject().ActiveSelf());
    ASSERT_EQ(Feed().ListCount(), 2);
    // ActiveItem returns a general list item, so the cast also proves that the feed builds rows of
    // its own cell type.
    auto* row = dynamic_cast<Views::WinningsFeedDataCell*>(Feed().scrollList->ActiveItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->NameField->GetText().find("ada"), std::string::npos);
    // The seeded amount 1500 goes through the renderer the row should use, so the test does not
    // depend on how a currency is written.
    EXPECT_EQ(row->ValueField->GetText(), Rendered(&TextScoreExtensions::SetTextFromTokens, 1500, false));
}

// Walks one screen through ten ranked types in sequence, so each case also covers the switch from
// the case before it. SCOPED_TRACE adds the type's number to a failure.
TEST_F(LeaderboardScreenTest, EachPillShowsItsTypesWithTheirViewAndScoreRenderer) {
    using TSE = TextScoreExtensions;
    struct Case {
        LT type;
        Pill pill;
        // Expected labels in order; empty for a pill that selects a type by itself.
        std::vector<std::string> tabs;
        ValueSetDelegate render;
        bool usd;
        std::int64_t topScore;  // the seeded first row's score; -1 for an empty board
        // Name of the game object that must be active while this type is shown.
        const char* container;
    };
    const std::vector<Case> cases{
        {LT::totalLoyaltyPoints,
         Pill::LoyaltyPoints,
         {},
         &TSE::SetTextFromLoyaltyPoints,
         false,
         7,
         "LoyaltyContainer"},
        {LT::winningsToday,
         Pill::Winnings,
         {"TODAY", "YESTERDAY", "THIS WEEK", "LAST WEEK"},
         &TSE::SetTextFromTokensDelta,
         true,
         250,
         "WinningsContainer"},
        {LT::winningsYesterday,
         Pill::Winnings,
         {"TODAY", "YESTERDAY", "THIS WEEK", "LAST WEEK"},
         &TSE::SetTextFromTokensDelta,
         true,
         -1,
         "WinningsContainer"},
        {LT::winningsThisWeek,
         Pill::Winnings,
         {"TODAY", "YESTERDAY", "THIS WEEK", "LAST WEEK"},
         &TSE::SetTextFromTokensDelta,
         true,
         -1,
         "WinningsContainer"},
        {LT::winningsLastWeek,
         Pill::Winnings,
         {"TODAY", "YESTERDAY", "THIS WEEK", "LAST WEEK"},
         &TSE::SetTextFromTokensDelta,
         true,
         -1,
         "WinningsContainer"},
        {LT::mostCashedOut, Pill::CashOuts, {}, &TSE::SetTextFromTokens, true, -1, "CashoutContainer"},
        {LT::highestBalance,
         Pill::Balance,
         {"HIGHEST REACHED", "CURRENT"},
         &TSE::SetTextFromTokens,
         true,
         98000,
         "BalanceContainer"},
        {LT::currentBalance,
         Pill::Balance,
         {"HIGHEST REACHED", "CURRENT"},
         &TSE::SetTextFromTokens,
         true,
         5200,
         "BalanceContainer"},
        {LT::mostDonated, Pill::Donations, {}, &TSE::SetTextFromTokens, true, -1, "DonorContainer"},
        {LT::surgeScore, Pill::Surge, {}, &TSE::SetTextFromTokensDelta, true, 3100, "SurgeContainer"},
    };
    Begin();
    // Starting on the feed makes the first case a real change from the feed to the ranked view.
    Open(LT::activity);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Choose(c.type);
        EXPECT_EQ(screen->CurrentView(), &Ranked());
        EXPECT_FALSE(Feed().GetGameObject().ActiveSelf());
        EXPECT_EQ(Selector().pillController->ActiveKey(), c.pill);
        EXPECT_EQ(Tabs(), c.tabs);
        // A pill without tabs has no active tab to compare, so the key is read only when labels
        // are expected.
        if (!c.tabs.empty()) EXPECT_EQ(Selector().tabController->ActiveKey(), c.type);
        auto* top = Ranked().topUsers[0].Get();
        // A seeded score is compared with its rendered form: for winningsToday, 250 goes through
        // SetTextFromTokensDelta with the dollar formatter. An empty board leaves the placeholder
        // in the first podium place.
        if (c.topScore >= 0)
            EXPECT_EQ(top->ValueField->GetText(), Rendered(c.render, c.topScore, c.usd));
        else
            EXPECT_EQ(top->ValueField->GetText(), "--");
        // Starts as false, so a container name that matches none of the six objects fails the case
        // instead of passing unnoticed.
        bool containerShown = false;
        for (auto* container : {screen->winningsContainer.Get(), screen->balanceContainer.Get(),
                                screen->mostCashoutContainer.Get(), screen->donorContainer.Get(),
                                screen->surgeContainer.Get(), screen->loyaltyPointsContainer.Get()})
            if (container->Name() == c.container) containerShown = container->ActiveSelf();
        EXPECT_TRUE(containerShown);
    }
    // A tap on a pill with tabs opens its first tab.
    TapPill(Pill::Winnings);
    // TapPill does not wait as Choose does, so the load and the resulting type are awaited here.
    ASSERT_TRUE(Until([&] { return Loaded() && Ranked().Current == LT::winningsToday; }));
    // Back to the feed: the ranked view forgets its type, so coming back reloads it.
    Choose(LT::activity);
    EXPECT_EQ(screen->CurrentView(), &Feed());
    EXPECT_EQ(Ranked().Current, LT::unknown);
    EXPECT_FALSE(Ranked().GetGameObject().ActiveSelf());
}

// The seeded highestBalance board has two entries, ada and then the local player, so the three
// podium places cover another player, the player and an unfilled place at once.
TEST_F(LeaderboardScreenTest, ThePodiumTheOwnRowAndWhoCanBeTapped) {
    Begin();
    Open(LT::highestBalance);
    Frames(3);
    auto& podium = Ranked().topUsers;
    EXPECT_EQ(podium[0]->NameField->GetText(), "ada");
    EXPECT_TRUE(podium[0]->Interactive) << "another player opens his profile";
    EXPECT_EQ(podium[1]->NameField->GetText(), "localplayer");
    EXPECT_FALSE(podium[1]->Interactive) << "the player's own entry is not clickable";
    EXPECT_EQ(podium[2]->NameField->GetText(), "") << "fewer entries than podium places";
    // The rank label belongs to the place and not to an entry, so it stays even when nobody holds
    // the place.
    EXPECT_EQ(podium[2]->RankField->GetText(), "3");
    EXPECT_EQ(podium[2]->ValueField->GetText(), "--");
    EXPECT_EQ(podium[2]->Avatar->DefaultAvatarSprite, Ranked().UnknownPlayerSprite);
    auto& own = *Ranked().currentUserCell.Get();
    EXPECT_TRUE(own.GetGameObject().ActiveSelf());
    EXPECT_EQ(own.RankField->GetText(), "2") << "the board's 0-based rank, shown from 1";
    EXPECT_FALSE(own.Interactive);
    // The same cell is filled again when the type changes, so the `own` reference taken on the
    // previous board still reads the current row.
    Choose(LT::mostDonated);
    EXPECT_EQ(own.RankField->GetText(), "--") << "an unranked player";
    EXPECT_EQ(own.ValueField->GetText(), "--");
}

TEST_F(LeaderboardScreenTest, WhileAViewLoadsTheScreenAndItsRowsTakeNoInput) {
    LocalServerOptions options;
    // The delay holds the board's answer back, so the read is still pending when the state is
    // checked two frames after the choice.
    options.delay.push_back("/users/leaderboard=400");
    Begin(options);
    Open(LT::activity);
    // Set directly on the selector because Choose would wait until loading is over, and the
    // blocked state would be gone.
    Selector().SetState(LT::currentBalance);
    Frames(2);
    EXPECT_FALSE(screen->InputEnabled());
    // A pill other than the chosen one is checked, since the block has to cover the whole strip.
    EXPECT_FALSE(Selector().pillController->Data.at(Pill::Surge).Pill->Interactive());
    ASSERT_TRUE(Until([&] { return !Ranked().IsBusyLoading(); }));
    Frames(2);
    EXPECT_TRUE(screen->InputEnabled());
    EXPECT_EQ(Ranked().topUsers[0]->NameField->GetText(), "ada");
    EXPECT_TRUE(Selector().pillController->Data.at(Pill::Surge).Pill->Interactive());
}

// A board the server fails to serve stays inside the shared-value cache: the
// reader gets the cache's empty board and no alert. A read the cache itself
// refuses (no shared value for the type) reaches the view: it is told in an
// alert with the failure's message, and the alert's OK gives the input back.
TEST_F(LeaderboardScreenTest, AFetchFailureThatReachesTheViewIsToldAndInputComesBack) {
    LocalServerOptions options;
    // This entry carries no count, unlike the "=503,5" form used by the reply cases further down.
    options.fail.push_back("/users/leaderboard=503");
    Begin(options);
    Open(LT::activity);
    Selector().SetState(LT::highestBalance);
    // Both halves of this test end in an alert with the same title: first for the server's failed
    // answer, then for a type the cache holds no shared value for.
    ASSERT_TRUE(Until([&] { return dynamic_cast<Views::SimpleDialog*>(dialogs->Top()) != nullptr; }));
    Seconds(0.5);
    EXPECT_EQ(dynamic_cast<Views::SimpleDialog*>(dialogs->Top())->titleField->GetText(),
              LeaderboardScreenRankedView::FETCH_FAILED_TITLE)
        << "the server's failure reaches the view";
    EXPECT_GE(Sent("/users/leaderboard"), 1);
    dynamic_cast<Views::SimpleDialog*>(dialogs->Top())->DismissWithButton(0);
    // Input must be back and the dialog gone before the second half, or its wait for an alert
    // could find this first one.
    ASSERT_TRUE(Until([&] { return screen->InputEnabled() && dialogs->Top() == nullptr; }));
    Seconds(1);
    // Registers the type on the ranked view with a renderer and colours, so that choosing it goes
    // as far as the read, which is the step meant to fail.
    Ranked().Add(LT::adHocScore, RankedViewData{RankedViewSetupType::Default,
                                                &TextScoreExtensions::SetTextFromTokens,
                                                {{60, 30, 140, 255}, {20, 16, 50, 255}, {90, 50, 170, 255}},
                                                {}});
    // Goes straight to the view, so the selector and its pills play no part in this failure.
    Ranked().SetState(LT::adHocScore, false);
    Views::SimpleDialog* alert = nullptr;
    ASSERT_TRUE(
        Until([&] { return (alert = dynamic_cast<Views::SimpleDialog*>(dialogs->Top())) != nullptr; }));
    Seconds(0.5);
    EXPECT_EQ(alert->titleField->GetText(), LeaderboardScreenRankedView::FETCH_FAILED_TITLE);
    // The title is shared with the server failure, so the body is what shows that this alert came
    // from the cache's refusal.
    EXPECT_NE(alert->bodyField->GetText().find("no shared value"), std::string::npos)
        << alert->bodyField->GetText();
    EXPECT_FALSE(screen->InputEnabled()) << "until the alert is answered";
    alert->DismissWithButton(0);
    ASSERT_TRUE(Until([&] { return screen->InputEnabled(); }));
}

// A board the server fails, or answers with a body the reader refuses (not
// JSON, cut short, without its rows, a score beyond the row's field), is told
// to the player in the view's alert (never shown as an empty board that looks
// real), and its pill chosen again once the server answers shows the rows;
// the cache asks again only after its hold-back. A hostile body that still
// reads (negative numbers, control characters in the names) shows as read.
struct BoardFailure {
    // Becomes the test's name through the generator passed at instantiation, so it must be unique
    // and made of characters GoogleTest accepts in a name.
    const char* why;
    std::vector<std::string> fail;
    // Each entry is handed to the local server as the value of its own --garble argument.
    std::vector<std::string> garble;
    // How many alerts the player should see before the board loads; 0 for a body that still reads.
    int failedReads;
};

// Adds the parameter to the screen fixture, so the parameterised test keeps Open, Loaded and the
// other helpers.
struct BoardReadFailureTest : LeaderboardScreenTest, ::testing::WithParamInterface<BoardFailure> {};

TEST_P(BoardReadFailureTest, IsToldAndTheBoardShowsOnceTheServerAnswers) {
    const auto& c = GetParam();
    LocalServerOptions options;
    options.fail = c.fail;
    // Adds a flag and value pair for each entry: "/users/leaderboard=cut,1" becomes "--garble"
    // followed by that text.
    for (const auto& g : c.garble) options.extraArgs.insert(options.extraArgs.end(), {"--garble", g});
    Begin(options);
    Open(LT::activity);
    using Read = Utils::CachedRead<Networking::NWLeaderboard>;
    int alerts = 0;
    Selector().SetState(LT::highestBalance);
    // Allows the expected failures, one attempt that loads and one spare. With failedReads 5 the
    // limit is 7: attempts 0 to 4 raise alerts and attempt 5 loads and leaves the loop. The limit
    // also ends the loop if the board never loads.
    for (int attempt = 0; attempt < c.failedReads + 2; ++attempt) {
        // Retries go to the view itself, because the selector raises nothing when asked for the
        // type it already has active. Only the first attempt passes through the selector.
        if (attempt > 0) Ranked().SetState(LT::highestBalance, false);
        Views::SimpleDialog* alert = nullptr;
        // Waits for whichever comes first, an alert or the loaded board. `alert` is assigned on
        // every poll, so after the wait a null value means the board loaded.
        ASSERT_TRUE(Until([&] {
            alert = dynamic_cast<Views::SimpleDialog*>(dialogs->Top());
            return alert || (Loaded() && Ranked().Current == LT::highestBalance);
        }));
        if (!alert) break;
        ++alerts;
        Seconds(0.5);
        EXPECT_EQ(alert->titleField->GetText(), LeaderboardScreenRankedView::FETCH_FAILED_TITLE);
        EXPECT_NE(Ranked().topUsers[0]->ValueField->GetText(), "") << "the podium is left as it was cleared";
        alert->DismissWithButton(0);
        ASSERT_TRUE(Until([&] { return screen->InputEnabled(); }));
        // The board's pill chosen again after the hold-back.
        Seconds(Read::HOLD_BACK.TotalSeconds() + Read::HOLD_BACK_SPREAD_SECONDS + 0.5);
    }
    EXPECT_EQ(alerts, c.failedReads) << "each failed read is told once";
    ASSERT_TRUE(Until([&] { return Loaded() && Ranked().Current == LT::highestBalance; }));
    Frames(3);
    // rfind with position 0 tests only the start of the text, so a name that carries control
    // characters after "ada" still passes.
    EXPECT_EQ(Ranked().topUsers[0]->NameField->GetText().rfind("ada", 0), 0u)
        << "the board shows once the server answers: " << Ranked().topUsers[0]->NameField->GetText();
    if (c.failedReads > 0) EXPECT_TRUE(Logged("CacheValue failed for")) << "the failure is reported";
}

// In the five failing cases the count after the comma equals failedReads, because each spoiled
// answer costs one alert. The last two spoil one answer as well but expect 0, since their bodies
// still read.
INSTANTIATE_TEST_SUITE_P(
    Replies, BoardReadFailureTest,
    ::testing::Values(BoardFailure{"fails503FiveTimes", {"/users/leaderboard=503,5"}, {}, 5},
                      BoardFailure{"notJson", {}, {"/users/leaderboard=notjson,1"}, 1},
                      BoardFailure{"cutShort", {}, {"/users/leaderboard=cut,1"}, 1},
                      BoardFailure{"missingFields", {}, {"/users/leaderboard=missing,1"}, 1},
                      BoardFailure{"hugeScore", {}, {"/users/leaderboard=huge:score,1"}, 1},
                      BoardFailure{"negativeNumbers", {}, {"/users/leaderboard=negative,1"}, 0},
                      BoardFailure{"controlCharacters", {}, {"/users/leaderboard=control,1"}, 0}),
    [](const auto& info) { return std::string(info.param.why); });

// Covers the offer from its first appearance through acceptance to a second visit in the same run.
TEST_F(LeaderboardScreenTest, TheSurgePushOfferShowsOncePerRun) {
    Begin();
    Open(LT::surgeScore);
    Seconds(3);
    // Prints the captured log before the wait, so that the output explains a timeout if the offer
    // never shows.
    for (auto& l : lines) std::cout << "log: " << l << "\n";
    ASSERT_TRUE(Until([&] { return screen->pushNoteWidget->ActiveSelf(); }));
    EXPECT_EQ(screen->pushNoteText->GetText(), LeaderboardScreen::PUSH_NOTE_TEXT);
    // Accepting has to close the offer at once, initialise push a single time and bring up the
    // system prompt a single time.
    screen->pushNoteYesButton->OnClick().Invoke();
    Frames(2);
    EXPECT_FALSE(screen->pushNoteWidget->ActiveSelf());
    EXPECT_EQ(push->inits, 1);
    EXPECT_EQ(push->nativePrompts, 1);
    // The selector ignores a request for the active type, so the test moves to another board first
    // to make the return to surge a real visit.
    Choose(LT::highestBalance);
    Choose(LT::surgeScore);
    // Gives a second offer time to appear; without the pause its absence would prove little.
    Seconds(1);
    EXPECT_FALSE(screen->pushNoteWidget->ActiveSelf()) << "never again in this run";
}

// Where the ranked view's parts land: on the surge board the panel stands
// above the podium, which stands above the list, all above the player's own
// row; on a board without heroes the podium moves up under the mode strip.
// The push offer's two buttons show their labels in a colour of their own.
TEST_F(LeaderboardScreenTest, NoPartOfABoardCoversAnother) {
    // World rectangles put parts with different parents into one coordinate space, so their edges
    // can be compared directly.
    auto rectOf = [](const Engine::Component& c) {
        return c.GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    };
    // Two rectangles that share more than a line (a touching edge is fine).
    auto overlap = [](Engine::Rect a, Engine::Rect b) {
        // Width of the strip both rectangles cover, negative when they are apart. For spans 0 to
        // 100 and 99.5 to 200 it is 0.5, which does not count as overlap; both the width and the
        // height must exceed 1.
        const float w = std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin());
        const float h = std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin());
        return w > 1 && h > 1;
    };
    Begin();
    Open(LT::surgeScore);
    // The panel is measured below, so its event must be active first. The push offer is awaited as
    // well because the colours of its button are read later.
    ASSERT_TRUE(Until([&] {
        return Ranked().specialEventPanel->CurrentState() == SpecialEventPanel::State::ACTIVE_EVENT;
    }));
    ASSERT_TRUE(Until([&] { return screen->pushNoteWidget->ActiveSelf(); }));
    Seconds(1);
    // Brings pending layout up to date, so the rectangles read next belong to the current content.
    Engine::Canvas::ForceUpdateCanvases();
    const auto panel = rectOf(*Ranked().specialEventPanel.Get());
    const auto list =
        Ranked().ScrollList->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    const auto own = rectOf(*Ranked().currentUserCell.Get());
    ASSERT_GT(panel.height, 100);
    for (std::size_t i = 0; i < Ranked().topUsers.size(); ++i) {
        SCOPED_TRACE(i);
        const auto row = rectOf(*Ranked().topUsers[i].Get());
        EXPECT_FALSE(overlap(row, panel)) << "a podium row covers the surge panel";
        // Y grows upwards here: the row's top edge must not pass the panel's bottom edge by more
        // than 1.
        EXPECT_LE(row.YMax(), panel.YMin() + 1) << "the podium stands under the panel";
        EXPECT_FALSE(overlap(row, list));
        EXPECT_FALSE(overlap(row, own));
        EXPECT_GE(row.XMin(), list.XMin() - 1) << "the row spans the board's width, no more";
        EXPECT_LE(row.XMax(), list.XMax() + 1);
        for (auto* text : {Ranked().topUsers[i]->RankField.Get(), Ranked().topUsers[i]->NameField.Get(),
                           Ranked().topUsers[i]->ValueField.Get()}) {
            const auto at = rectOf(*text);
            EXPECT_TRUE(at.XMin() >= row.XMin() - 1 && at.XMax() <= row.XMax() + 1)
                << "a text outside its row";
        }
    }
    EXPECT_GT(list.height, 50) << "the list keeps some room";
    EXPECT_FALSE(overlap(list, own));
    auto& no = *screen->pushNoteNoButton.Get();
    ASSERT_NE(no.TextField, nullptr);
    ASSERT_NE(no.Target, nullptr);
    // Only red, green and blue are compared, so a difference in alpha alone does not count as a
    // different colour.
    const auto ink = no.TextField->GetColor(), paint = no.Target->GetColor();
    EXPECT_FALSE(ink.r == paint.r && ink.g == paint.g && ink.b == paint.b)
        << "a label painted in its button's colour is not seen";
    EXPECT_EQ(screen->pushNoteNoButton->Label(), "NOT NOW");

    Choose(LT::highestBalance);
    Frames(2);
    Engine::Canvas::ForceUpdateCanvases();
    const auto strip = rectOf(*screen->balanceContainer->GetTransformAs<Engine::RectTransform>());
    const auto first = rectOf(*Ranked().topUsers[0].Get());
    EXPECT_FALSE(overlap(first, strip));
    // The gap runs from the strip's bottom edge to the top of the first podium row. The limit
    // fails a podium that keeps the space reserved for the surge panel.
    EXPECT_LT(strip.YMin() - first.YMax(), 20) << "without heroes the podium sits under the strip";
}

// The largest amounts the records hold (a board's 32-bit score, a feed's
// 64-bit winnings) and the longest name a row shows stay on one line, each
// inside its own place, on every kind of row: the winnings feed, the surge
// panel's leaders, the podium, the list and the player's own row (with a
// rank of seven digits).
TEST_F(LeaderboardScreenTest, TheLargestAmountsAndLongestNamesStayOnOneLineInTheirPlaces) {
    const std::string longest(24, 'W');  // a name is cut at 24 code points
    constexpr std::int32_t largestScore = INT32_MAX;
    constexpr std::int64_t largestWinnings = INT64_MAX;
    LocalServerOptions options;
    // Edits the seed data and serves the server from the resulting directory, so the extreme
    // values take the whole path from the server's answer to the rows.
    options.dataDir = SeedsWith([&](boost::json::object& seeds) {
        // Builds a board whose rows share the longest name and the largest score. Row ranks count
        // from 1 while userRank counts from 0, so 9999998 should be shown as 9999999, the
        // seven-digit rank.
        auto board = [&](int rows) {
            boost::json::array top;
            for (int i = 0; i < rows; ++i)
                top.push_back(boost::json::object{{"username", longest},
                                                  {"pictureURL", nullptr},
                                                  {"score", largestScore},
                                                  {"rank", i + 1}});
            return boost::json::object{{"top", top}, {"userRank", 9999998}, {"userScore", largestScore}};
        };
        auto& boards = seeds["leaderboards"].as_object();
        // Six rows are more than the podium takes, so some are left for the list, which is checked
        // as well.
        boards["highestBalance"] = board(6);
        boards["surgeScore"] = board(4);
        auto& first = seeds["feeds"].as_object()["winnings"].as_array().at(0).as_object();
        first["username"] = longest;
        first["winnings"] = largestWinnings;
    });
    Begin(options);
    // The own row shows the local user's name and not one from the board, so the stored user is
    // renamed before the screen opens.
    auto me = StateData::LastUser();
    me.Username = longest;
    StateData::SetLastUser(me);
    auto rectOf = [](const Engine::Component& c) {
        return c.GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    };
    // Checks the laid-out line count as well as the drawn size, since wrapped text could still fit
    // inside a tall box. Half a unit of slack absorbs rounding.
    auto onOneLineInside = [](Engine::Text& text) {
        SCOPED_TRACE(text.GetGameObject().Name());
        const auto box = text.GetGameObject().GetTransformAs<Engine::RectTransform>()->GetRect();
        const Engine::Vector2 drawn = text.RenderedSize();
        EXPECT_EQ(text.Layout().lines.size(), 1u) << text.GetText();
        EXPECT_LE(drawn.x, box.width + 0.5f) << text.GetText();
        EXPECT_LE(drawn.y, box.height + 0.5f) << text.GetText();
    };
    // INT32_MAX is 2147483647, shown with two decimals as 21,474,836.47. It is searched for within
    // the text, so a currency sign around it does not matter.
    const std::string scoreShown = "21,474,836.47";
    // Applied to the surge leaders, podium, list and own row alike, since all of them are
    // RankedDataCell. The feed's row is another cell type and is checked on its own.
    auto check = [&](RankedDataCell& row) {
        ASSERT_TRUE(row.NameField && row.ValueField && row.RankField);
        EXPECT_EQ(row.NameField->GetText(), longest);
        EXPECT_NE(row.ValueField->GetText().find(scoreShown), std::string::npos) << row.ValueField->GetText();
        for (auto* text : {row.RankField.Get(), row.NameField.Get(), row.ValueField.Get()})
            onOneLineInside(*text);
        // The places themselves stay apart: rank, then name, then value.
        const auto rank = rectOf(*row.RankField.Get()), name = rectOf(*row.NameField.Get()),
                   value = rectOf(*row.ValueField.Get());
        EXPECT_LE(rank.XMax(), name.XMin() + 1);
        EXPECT_LE(name.XMax(), value.XMin() + 1);
        EXPECT_GT(value.width, 100) << "the amount keeps a place of its own";
    };

    Open(LT::unknown);
    ASSERT_EQ(Feed().ListCount(), 2);
    Seconds(0.5);
    Engine::Canvas::ForceUpdateCanvases();
    {
        SCOPED_TRACE("feed row");
        auto* row = dynamic_cast<Views::WinningsFeedDataCell*>(Feed().scrollList->ActiveItem(0));
        ASSERT_NE(row, nullptr);
        // INT64_MAX is 9223372036854775807, shown with two decimals. Every digit has to survive,
        // which a conversion through a double would not allow.
        EXPECT_NE(row->ValueField->GetText().find("92,233,720,368,547,758.07"), std::string::npos)
            << row->ValueField->GetText();
        onOneLineInside(*row->ValueField);
        EXPECT_LE(rectOf(*row->NameField.Get()).XMax(), rectOf(*row->ValueField.Get()).XMin() + 1);
    }

    Choose(LT::surgeScore);
    // An active panel may not have filled its leaders yet, so the wait also requires the last slot
    // to show the seeded name.
    ASSERT_TRUE(Until([&] {
        return Ranked().specialEventPanel->CurrentState() == SpecialEventPanel::State::ACTIVE_EVENT &&
               Ranked().specialEventPanel->topUserSlots.back()->NameField->GetText() == longest;
    }));
    Seconds(1);
    Engine::Canvas::ForceUpdateCanvases();
    for (std::size_t i = 0; i < Ranked().specialEventPanel->topUserSlots.size(); ++i) {
        SCOPED_TRACE("surge leader " + std::to_string(i + 1));
        check(*Ranked().specialEventPanel->topUserSlots[i].Get());
    }

    Choose(LT::highestBalance);
    Seconds(0.5);
    Engine::Canvas::ForceUpdateCanvases();
    for (std::size_t i = 0; i < Ranked().topUsers.size(); ++i) {
        SCOPED_TRACE("podium " + std::to_string(i + 1));
        check(*Ranked().topUsers[i].Get());
    }
    int listed = 0;
    for (auto* row : Ranked().ScrollList->GetGameObject().GetComponentsInChildren<RankedDataCell>()) {
        // The component search can return rows that are not on show, and those need not hold
        // current data.
        if (!row->GetGameObject().ActiveInHierarchy()) continue;
        SCOPED_TRACE("list row " + row->RankField->GetText());
        check(*row);
        ++listed;
    }
    // Without this count a list with no visible rows would pass, because the loop would have
    // checked nothing.
    EXPECT_GT(listed, 0);
    {
        SCOPED_TRACE("own row");
        auto& own = *Ranked().currentUserCell.Get();
        EXPECT_EQ(own.RankField->GetText(), "9999999");
        check(own);
    }
    // A picture is written only when the variable names a folder; otherwise the test just asserts.
    if (const char* dir = std::getenv("QUORVEL_LEADERBOARD_PNG")) {
        Engine::Canvas::ForceUpdateCanvases();
        host.RunFrames(1);
        EXPECT_TRUE(
            Engine::Renderer::SavePng((std::filesystem::path(dir) / "leaderboard-largest.png").string()));
    }
}

TEST_F(LeaderboardScreenTest, TheSurgePushOfferIsNotShownOnceTheSystemPromptHasAppeared) {
    // Set before Begin, so the prompt counts as already shown by the time the screen opens on the
    // surge board.
    push->appeared = true;
    Begin();
    Open(LT::surgeScore);
    Seconds(1);
    EXPECT_FALSE(screen->pushNoteWidget->ActiveSelf());
    // The flag must stay unset too, so a suppressed offer is not recorded as one that was opened.
    EXPECT_FALSE(StateData::HasOpenedSurgePushNoteWidget);
}

}  // namespace
}  // namespace LeaderboardTests

namespace LeaderboardTests {
namespace {

// Frames of the screen (the surge board, the balance board) and of a
// tournament board, saved for a look by eye (into QUORVEL_LEADERBOARD_PNG,
// a folder, else the temporary folder).
TEST_F(LeaderboardScreenTest, RendersTheSurgeAndBalanceBoardsAndATournamentBoard) {
    Begin();
    Open(LT::surgeScore);
    ASSERT_TRUE(Until([&] {
        return Ranked().specialEventPanel->CurrentState() == SpecialEventPanel::State::ACTIVE_EVENT;
    }));
    Seconds(1);
    const char* env = std::getenv("QUORVEL_LEADERBOARD_PNG");
    const std::filesystem::path folder = env ? env : std::filesystem::temp_directory_path();
    // Updates the layout and runs one frame before saving, so the image shows the state just
    // reached and not an earlier frame.
    auto save = [&](const char* name) {
        Engine::Canvas::ForceUpdateCanvases();
        host.RunFrames(1);
        const auto path = (folder / name).string();
        EXPECT_TRUE(Engine::Renderer::SavePng(path));
        std::cout << "frame: " << path << "\n";
    };
    save("leaderboard-surge.png");
    EXPECT_EQ(Ranked().specialEventPanel->titleText->GetText(), " LIVE!");
    Choose(LT::highestBalance);
    save("leaderboard-balance.png");
    // The tournament board comes from its own template and is placed on the canvas directly,
    // without the screen or its selector.
    auto* board = Services::TemplateAsset::Instantiate(LeaderboardTemplates::TOURNAMENT_BOARD, canvasObject)
                      ->GetComponent<AdhocLeaderboardRankedView>();
    board->Add(LT::adHocScore, RankedViewData{RankedViewSetupType::Default,
                                              {},
                                              {{60, 30, 140, 255}, {20, 16, 50, 255}, {90, 50, 170, 255}},
                                              {}});
    // The board's identifier is set before SetState, which starts the load that needs it.
    board->SetData("cup-filling");
    board->SetState(LT::adHocScore, false);
    // Waits for the ten rows themselves, so the saved frame does not show a board that is still
    // empty.
    ASSERT_TRUE(Until([&] { return board->ListCount() == 10; }, 15));
    Seconds(1);
    save("leaderboard-tournament.png");
}

}  // namespace
}  // namespace LeaderboardTests
