// The events screen and the tournament screen in the headless app against
// the local server: the card lists of each kind of event, the hidden entry
// card, the idle refreshes of both screens, the action button's join with
// its forced refresh, the refresh rule of the leaderboard, and a private
// tournament created from its screen.

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/system/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"
#include "src/Shared/Components/SpecialEvents/CreateTournamentScreen.h"
#include "src/Shared/Components/SpecialEvents/EventsScreen.h"
#include "src/Shared/Components/SpecialEvents/TournamentActionViews.h"
#include "src/Shared/Components/SpecialEvents/TournamentCard.h"
#include "src/Shared/Components/SpecialEvents/TournamentScreen.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Views/Bars/BarButton.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "tests/src/Shared/Components/SpecialEvents/TournamentRun.h"

namespace TournamentTests {
namespace {

using Common::Components::CreateTournamentScreen;
using Common::Components::EventsScreen;
using Common::Components::TournamentScreen;
using Common::Services::SpecialEventCardBucket;
using Common::Services::SpecialEventCardState;

struct TournamentScreensTest : TournamentRun {
    // A press and release at the centre of the object, as a finger does.
    static void Tap(Engine::GameObject& target) {
        Engine::Canvas::ForceUpdateCanvases();
        auto* rect = target.GetTransformAs<Engine::RectTransform>();
        ASSERT_TRUE(rect);
        Engine::EventSystem::Click(rect->WorldRect().Center());
    }
    // The text under `root` that reads `text`.
    static Engine::Text* TextOf(Engine::GameObject& root, const std::string& text) {
        for (auto* t : root.GetComponentsInChildren<Engine::Text>())
            if (t->GetText() == text) return t;
        return nullptr;
    }
    static int Dialogs() {
        auto dialogs = ServiceLocator::Get<DialogManager>();
        return dialogs ? dialogs->Count() : 0;
    }
    bool Logged(std::string_view needle) const {
        for (const auto& l : log.lines)
            if (l.text.find(needle) != std::string::npos) return true;
        return false;
    }
    EventsScreen* OpenEvents() {
        Screens()->Show<ScreenView<>>(EventsScreen::TEMPLATE_KEY);
        EventsScreen* screen = nullptr;
        EXPECT_TRUE(
            host.RunUntil([&] { return (screen = Top<EventsScreen>()) && screen->LoadsEnded() > 0; }, 20));
        host.RunFor(0.5);
        return screen;
    }
    TournamentScreen* OpenTournament(const std::string& id) {
        Common::Services::TournamentState state;
        state.SpecialEvent = Event(id);
        state.Session.ResetState();
        Screens()
            ->ShowWithState<ScreenView<Common::Services::TournamentState>, Common::Services::TournamentState>(
                TournamentScreen::TEMPLATE_KEY, state);
        TournamentScreen* screen = nullptr;
        EXPECT_TRUE(host.RunUntil(
            [&] { return (screen = Top<TournamentScreen>()) && screen->RefreshesEnded() > 0; }, 20));
        host.RunFor(0.5);
        return screen;
    }
};

}  // namespace

TEST_F(TournamentScreensTest, TheEventsScreenPutsEachEventInItsListAndRefreshesWhenIdle) {
    StartClient();
    auto* screen = OpenEvents();
    ASSERT_TRUE(screen);
    Shot("events-screen");
    struct Case {
        const char* id;
        const char* why;
        std::function<Common::Components::TournamentListView*()> list;
    };
    const std::vector<Case> cases{
        {"cup-public", "featured and open to join: the featured list",
         [&] { return screen->FeaturedEvents(); }},
        {"cup-selfserve", "a private event for its host to start",
         [&] { return screen->ListFor(SpecialEventCardState::StartEvent); }},
        {"quickfire-next", "not started yet",
         [&] { return screen->ListFor(SpecialEventCardState::Upcoming); }},
        {"cup-past", "ended", [&] { return screen->ListFor(SpecialEventCardState::Ended); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto* expected = c.list();
        ASSERT_TRUE(expected);
        EXPECT_EQ(screen->ListShowing(c.id), expected);
    }
    EXPECT_FALSE(screen->ListShowing("surge-live")) << "a surge is no tournament";
    ASSERT_TRUE(screen->NoHeaderListView());
    EXPECT_TRUE(screen->NoHeaderListView()->IsShowingSpecialCard());

    // The idle refresh: the next load falls 15 to 45 s after the last; the hidden card stays one.
    const int loads = screen->LoadsEnded();
    const double now = Engine::Time::GameTime();
    EXPECT_GE(screen->NextIdleRefreshTime(), now - 1 + 15);
    EXPECT_LE(screen->NextIdleRefreshTime(), now + 45);
    host.RunFor(46);
    EXPECT_GT(screen->LoadsEnded(), loads);
    EXPECT_TRUE(Logged("Idle refresh, time="));
    int hidden = 0;
    auto* top = &screen->NoHeaderListView()->GetGameObject();
    for (int i = 0; i < top->GetTransform().ChildCount(); ++i)
        hidden += top->GetTransform()
                      .GetChild(i)
                      ->GetGameObject()
                      .GetComponent<Common::Components::TournamentCardHidden>() != nullptr;
    EXPECT_EQ(hidden, 1) << "the hidden entry card is added once";

    // A tap on a card opens its tournament; a tap on an unknown id does nothing.
    Common::Services::Events::SpecialEventActionSelected unknown;
    unknown.Id = "no-such-event";
    screen->EventCardSelected(unknown);
    host.RunFor(1);
    EXPECT_EQ(Top<EventsScreen>(), screen);
    Common::Services::Events::SpecialEventActionSelected tap;
    tap.Id = "cup-public";
    screen->EventCardSelected(tap);
    TournamentScreen* tournament = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (tournament = Top<TournamentScreen>()) != nullptr; }, 10));
    EXPECT_EQ(tournament->State.SpecialEvent.Id, "cup-public");

    // Its prizes pill: the winner's prize as the event's record has it.
    ASSERT_TRUE(host.RunUntil([&] { return tournament->RefreshesEnded() > 0; }, 20));
    ASSERT_TRUE(tournament->contentSelector && tournament->eventDetailsView);
    tournament->contentSelector->SetActive(Common::Components::EventDynamicContentType::EventDetails, true);
    host.RunFor(0.5);
    Shot("tournament-prizes");
    auto* container = tournament->eventDetailsView->prizesContainer.Get();
    ASSERT_TRUE(container);
    auto rows = container->GetComponentsInChildren<Common::Components::EventPrizeRow>();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]->RoundText && rows[0]->PrizeText);
    EXPECT_EQ(rows[0]->RoundText->GetText(), "WINNER");
    EXPECT_EQ(rows[0]->PrizeText->GetText(), Common::Services::CurrencyService().ToFormattedDefault(5000));
}

// The tournament screen opened from a card of the events tab shows the bottom
// bar, and the bar takes its taps there: each tab tapped (through the hit
// test, as a finger does) leads to that tab's own screen, alone on the stack.
TEST_F(TournamentScreensTest, TheTournamentScreenOverTheEventsTabTakesTheBottomBarsTaps) {
    StartClient();
    auto tabs = ServiceLocator::Get<Common::Services::BottomBarService>();
    ASSERT_TRUE(tabs);
    auto* bar = Views::Bars::ShellBars::BottomBarOf(*Screens());
    ASSERT_TRUE(bar);
    for (const std::string tab : {"HomeScreen", "EventsScreen"}) {
        SCOPED_TRACE(tab);
        if (!Top<EventsScreen>()) tabs->ShowScreen("EventsScreen");
        EventsScreen* events = nullptr;
        ASSERT_TRUE(
            host.RunUntil([&] { return (events = Top<EventsScreen>()) && events->LoadsEnded() > 0; }, 20));
        host.RunFor(0.5);
        Common::Services::Events::SpecialEventActionSelected card;
        card.Id = "cup-public";
        events->EventCardSelected(card);
        TournamentScreen* tournament = nullptr;
        ASSERT_TRUE(host.RunUntil(
            [&] { return (tournament = Top<TournamentScreen>()) && tournament->RefreshesEnded() > 0; }, 20));
        host.RunFor(0.5);
        ASSERT_TRUE(bar->GetGameObject().ActiveInHierarchy()) << "the tournament screen shows the bar";
        auto* button = bar->GetBarButton(tab);
        ASSERT_TRUE(button);
        Tap(button->GetGameObject());
        const bool landed = host.RunUntil(
            [&] {
                auto* top = Screens()->Top();
                return top && top->GetGameObject().Name() == tab && Screens()->Count() == 1;
            },
            10);
        auto* top = Screens()->Top();
        EXPECT_TRUE(landed) << "on top: " << (top ? top->GetGameObject().Name() : std::string("nothing"))
                            << ", screens: " << Screens()->Count();
        host.RunFor(0.5);
        Shot("tab-from-tournament-" + tab);
    }
}

// Each waiting text of the tournament screen's action panels is a tap area of
// its own: a tap on the text (through the hit test) opens its popup, and the
// states with nothing to do show their text, not a live-looking button.
TEST_F(TournamentScreensTest, ATapOnEachWaitingTextOpensItsPopup) {
    StartClient();
    auto* screen = OpenTournament("cup-waiting");
    ASSERT_TRUE(screen && screen->buttonActionView && screen->activeRoundActionView);
    const auto base = Event("cup-waiting");
    using Status = Common::Networking::UserSpecialEventStatus;
    struct Case {
        const char* why;
        std::function<void(Common::Networking::NWSpecialEvent&, Common::Networking::NWUser::PlaySession&)>
            shape;
        bool activeRound;
        const char* text;
        const char* title;
    };
    const std::vector<Case> cases{
        {"joined, no match yet", [](auto& e, auto&) { e.UserStatus = Status::Active; }, false,
         "WAITING FOR ROUND TO START", "WAITING FOR ROUND TO START"},
        {"a real-time event not begun",
         [](auto& e, auto&) {
             e.UserStatus = Status::Active;
             e.Type = Common::Networking::SpecialEventType::AdhocQF;
         },
         false, "WAITING", "WAITING FOR REAL-TIME EVENT TO START"},
        {"the opponent's move",
         [](auto& e, auto& session) {
             e.UserStatus = Status::Playing;
             session.Id = "cup-waiting-match";
             session.Status = Common::Networking::PLAYER_STATUS::playing;
             session.ActionRequired = false;
             session.OpponentUsername = "ada";
         },
         true, "WAITING ON OPPONENT", "WAITING ON OPPONENT"},
    };
    auto* provider = Common::Services::SpecialEventsDataProvider::Instance();
    ASSERT_TRUE(provider);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto event = base;
        Common::Networking::NWUser::PlaySession session;
        session.ResetState();
        c.shape(event, session);
        const auto definition = provider->GetStateDefinitionFor(event, session);
        Common::Components::ActionPanelParts* parts = nullptr;
        if (c.activeRound) {
            screen->buttonActionView->SetActive(false);
            Common::Components::TournamentActiveRoundActionViewModel model;
            model.SpecialEvent = event;
            model.EventPlaySession = session;
            model.State = definition.State;
            model.StateDefinition = definition;
            screen->activeRoundActionView->SetModel(model);
            parts = screen->activeRoundActionView.Get();
        } else {
            screen->activeRoundActionView->SetActive(false);
            Common::Components::TournamentButtonActionViewModel model;
            model.SpecialEvent = event;
            model.State = definition.State;
            model.StateDefinition = definition;
            screen->buttonActionView->SetModel(model);
            parts = screen->buttonActionView.Get();
        }
        host.RunFor(0.2);
        ASSERT_TRUE(parts->noActionText && parts->button);
        EXPECT_FALSE(parts->button->GetGameObject().ActiveInHierarchy()) << "no button that does nothing";
        ASSERT_TRUE(parts->noActionText->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(parts->noActionText->GetText(), c.text);
        Tap(parts->noActionText->GetGameObject());
        Answer(c.title, 0, std::string("waiting-popup-") + c.text);
        EXPECT_EQ(Dialogs(), 0);
    }
}

// The events list is sized to its card lists as soon as they fill in: every
// list lies inside the scrolled content, and the wheel and a drag move it
// at once, with no resize of the window to set it right.
TEST_F(TournamentScreensTest, TheEventsListIsSizedToItsCardsAndScrollsAsSoonAsItShows) {
    StartClient();
    auto* screen = OpenEvents();
    ASSERT_TRUE(screen && screen->scrollRect && screen->scrollRect->Content() && screen->FeaturedEvents());
    // More cards come into a list already shown (a reload that finds more).
    auto featured = Event("cup-public");
    Common::Networking::NWUser::PlaySession none;
    none.ResetState();
    for (int i = 0; i < 4; ++i) {
        featured.Id = "cup-public-" + std::to_string(i);
        screen->FeaturedEvents()->AddCard(featured, none);
    }
    host.RunFor(0.5);
    Engine::Canvas::ForceUpdateCanvases();
    auto* content = screen->scrollRect->Content();
    const Engine::Rect box = content->WorldRect();
    int lists = 0;
    for (auto& child : content->GetGameObject().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        ++lists;
        const Engine::Rect list = child->GetTransformAs<Engine::RectTransform>()->WorldRect();
        SCOPED_TRACE(child->Name() + " #" + std::to_string(lists));
        EXPECT_GE(list.YMin() + 0.5f, box.YMin());
        EXPECT_LE(list.YMax() - 0.5f, box.YMax());
    }
    EXPECT_GE(lists, 3);
    const Engine::Rect viewport =
        screen->scrollRect->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    ASSERT_GT(box.height, viewport.height) << "the seeded events fill more than a screen";

    const float top = screen->scrollRect->VerticalNormalizedPosition();
    Engine::EventSystem::Scroll(viewport.Center(), {0, -1});
    host.RunFor(0.5);
    EXPECT_LT(screen->scrollRect->VerticalNormalizedPosition(), top) << "a wheel notch down moves the list";
    screen->scrollRect->SetVerticalNormalizedPosition(1);
    host.RunFor(0.1);
    const Engine::Vector2 from = viewport.Center();
    Engine::EventSystem::Drag(from, {from.x, from.y - viewport.height / 4});
    host.RunFor(0.5);
    const Engine::Vector2 to{from.x, from.y + viewport.height / 4};
    Engine::EventSystem::Drag(from, to);
    host.RunFor(0.5);
    EXPECT_LT(screen->scrollRect->VerticalNormalizedPosition(), 0.999f) << "a drag moves the list";
}

// Between the lists (the column's spacing and padding) there are no cards:
// the wheel and a drag there move the list as they do over a card.
TEST_F(TournamentScreensTest, TheWheelAndADragInTheGapsBetweenTheEventListsMoveTheList) {
    StartClient();
    auto* screen = OpenEvents();
    ASSERT_TRUE(screen && screen->scrollRect && screen->scrollRect->Content());
    auto* scroll = screen->scrollRect.Get();
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Rect viewport =
        scroll->GetGameObject().GetTransformAs<Engine::RectTransform>()->WorldRect();
    // The gaps at the top: above the first list, and between each two shown lists.
    std::vector<Engine::Vector2> gaps;
    float above = scroll->Content()->WorldRect().YMax();
    for (auto& child : scroll->Content()->GetGameObject().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        const Engine::Rect list = child->GetTransformAs<Engine::RectTransform>()->WorldRect();
        const float y = (above + list.YMax()) / 2;
        if (above - list.YMax() > 2 && y > viewport.YMin() + 1 && y < viewport.YMax() - 1)
            gaps.push_back({viewport.Center().x, y});
        above = list.YMin();
    }
    ASSERT_GE(gaps.size(), 2u) << "the seeded events show at least two gaps between their lists";
    for (const auto& gap : gaps) {
        SCOPED_TRACE("the gap at y " + std::to_string(gap.y));
        scroll->SetVerticalNormalizedPosition(1);
        host.RunFor(0.2);
        Engine::EventSystem::Scroll(gap, {0, -1});
        host.RunFor(0.5);
        EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.999f) << "a wheel notch down there moves the list";
        scroll->SetVerticalNormalizedPosition(1);
        host.RunFor(0.2);
        Engine::EventSystem::Drag(gap, {gap.x, gap.y + viewport.height / 4});
        host.RunFor(0.5);
        EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.999f) << "a drag upwards from there moves the list";
    }
}

TEST_F(TournamentScreensTest, TheActionButtonJoinsThenTheScreenReadsTheEventAgainForced) {
    StartClient();
    auto* screen = OpenTournament("cup-fee");
    ASSERT_TRUE(screen);
    Shot("tournament-join");
    EXPECT_EQ(screen->StateDefinition().State, SpecialEventCardState::Join);
    EXPECT_EQ(screen->ActionPanelShown(), 1);
    ASSERT_TRUE(screen->buttonActionView && screen->buttonActionView->button);
    EXPECT_EQ(screen->buttonActionView->button->Label(),
              "JOIN NOW FOR " + Common::Services::CurrencyService().ToFormattedDefault(100));
    const int forced = screen->ForcedBoardRefreshes();
    const int refreshes = screen->RefreshesEnded();
    screen->buttonActionView->button->OnClick().Invoke();
    Answer("Use " + Common::Services::CurrencyService().ToFormattedDefault(100) + " to join the tournament?",
           0);
    ASSERT_TRUE(host.RunUntil(
        [&] { return !screen->PerformingAction() && screen->RefreshesEnded() > refreshes; }, 20));
    host.RunFor(0.5);
    Shot("tournament-joined");
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-fee: joined (fee 100 Primary)"), 1);
    EXPECT_EQ(screen->StateDefinition().State, SpecialEventCardState::Waiting);
    EXPECT_GT(screen->ForcedBoardRefreshes(), forced) << "the player count changed: the board is read again";
    EXPECT_EQ(screen->buttonActionView->noActionText->GetText(), "WAITING FOR ROUND TO START");

    // An idle refresh with nothing changed reads the board unforced.
    const int before = screen->ForcedBoardRefreshes();
    const int ended = screen->RefreshesEnded();
    EXPECT_LE(screen->NextIdleRefreshTime(), Engine::Time::GameTime() + 35);
    host.RunFor(36);
    EXPECT_GT(screen->RefreshesEnded(), ended);
    EXPECT_EQ(screen->ForcedBoardRefreshes(), before) << "unchanged counts do not force the board";

    // A refresh asked for while one runs runs after it.
    const int now = screen->RefreshesEnded();
    Engine::Spawn(screen->RefreshData(false));
    Engine::Spawn(screen->RefreshData(true));
    ASSERT_TRUE(host.RunUntil([&] { return screen->RefreshesEnded() >= now + 2 && !screen->Busy(); }, 20));
    EXPECT_EQ(screen->ForcedBoardRefreshes(), before + 1) << "the one asked forced ran after the first";
}

// An action and a data refresh each hold the screen's input: the one that
// ends first does not give it back under the other, and a second tap on the
// action while one runs starts nothing.
TEST_F(TournamentScreensTest, TheInputStaysOffUntilBothTheActionAndTheRefreshEnd) {
    StartClient();
    auto* screen = OpenTournament("cup-fee");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->InputEnabled());
    const std::string question =
        "Use " + Common::Services::CurrencyService().ToFormattedDefault(100) + " to join the tournament?";
    Engine::Spawn(screen->OnActionSelected(), *screen);
    auto* ask = AwaitDialog(question);
    ASSERT_TRUE(ask);
    const int dialogs = Dialogs();
    EXPECT_FALSE(screen->InputEnabled());

    const int refreshes = screen->RefreshesEnded();
    Engine::Spawn(screen->RefreshData(false), *screen);
    ASSERT_TRUE(host.RunUntil([&] { return screen->RefreshesEnded() > refreshes; }, 20));
    EXPECT_TRUE(screen->PerformingAction());
    EXPECT_FALSE(screen->InputEnabled()) << "the refresh ended, the action has not";

    Engine::Spawn(screen->OnActionSelected(), *screen);
    host.RunFor(1);
    EXPECT_EQ(Dialogs(), dialogs) << "no second question";

    ask->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return !screen->PerformingAction() && !screen->Busy(); }, 20));
    host.RunFor(0.5);
    EXPECT_TRUE(screen->InputEnabled());
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-fee: joined"), 1);
}

// The back key closes the tournament screen, but not while its join is on
// its way to the server: leaving then would cancel the join mid-request.
TEST_F(TournamentScreensTest, TheBackKeyWaitsForTheActionThenClosesTheScreen) {
    Quorvel::TestSupport::LocalServerOptions options;
    options.extraArgs = {"--delay", "/special_events/join=3000"};
    StartClient(options);
    auto* screen = OpenTournament("cup-fee");
    ASSERT_TRUE(screen);
    Engine::Spawn(screen->OnActionSelected(), *screen);
    auto* ask = AwaitDialog("Use " + Common::Services::CurrencyService().ToFormattedDefault(100) +
                            " to join the tournament?");
    ASSERT_TRUE(ask);
    ask->DismissWithButton(0);
    host.RunFor(1);
    ASSERT_TRUE(screen->PerformingAction());
    EXPECT_TRUE(screen->HandleBackButton());
    host.RunFor(1);
    EXPECT_EQ(Top<TournamentScreen>(), screen) << "the back key left the screen under its join";
    // The hold is on the real clock, which runs slower than the app's here.
    ASSERT_TRUE(host.RunUntil([&] { return !screen->PerformingAction() && !screen->Busy(); }, 3600));
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-fee: joined"), 1);
    Engine::Ref<TournamentScreen> kept(screen);
    EXPECT_TRUE(screen->HandleBackButton());
    EXPECT_TRUE(host.RunUntil([&] { return !kept || Top<TournamentScreen>() != screen; }, 5))
        << "the back key did not close the screen";
}

// A board's load takes the whole screen's input while it runs, and its end
// under an action leaves the input off until the action ends too.
TEST_F(TournamentScreensTest, ABoardsLoadEndingUnderAnActionLeavesTheInputOff) {
    StartClient();
    auto* screen = OpenTournament("cup-fee");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->InputEnabled());
    auto* board = screen->rankedViewController.Get();
    ASSERT_TRUE(board && board->GetGameObject().ActiveInHierarchy());

    board->Refresh(true);
    ASSERT_TRUE(host.RunUntil([&] { return board->IsBusyLoading(); }, 5));
    EXPECT_FALSE(screen->InputEnabled()) << "the board locks the screen while it loads";
    ASSERT_TRUE(host.RunUntil([&] { return !board->IsBusyLoading(); }, 20));
    EXPECT_TRUE(screen->InputEnabled());

    const std::string question =
        "Use " + Common::Services::CurrencyService().ToFormattedDefault(100) + " to join the tournament?";
    Engine::Spawn(screen->OnActionSelected(), *screen);
    auto* ask = AwaitDialog(question);
    ASSERT_TRUE(ask);
    board->Refresh(true);
    ASSERT_TRUE(host.RunUntil([&] { return board->IsBusyLoading(); }, 5));
    ASSERT_TRUE(host.RunUntil([&] { return !board->IsBusyLoading(); }, 20));
    host.RunFor(0.5);
    EXPECT_TRUE(screen->PerformingAction());
    EXPECT_FALSE(screen->InputEnabled()) << "the board's load ended, the action has not";

    ask->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return !screen->PerformingAction() && !screen->Busy(); }, 20));
    ASSERT_TRUE(host.RunUntil([&] { return !board->IsBusyLoading(); }, 20));
    host.RunFor(0.5);
    EXPECT_TRUE(screen->InputEnabled());
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-fee: joined"), 1);
}

TEST_F(TournamentScreensTest, APrivateTournamentCreatedFromItsScreenOpensItsTournament) {
    StartClient();
    Screens()->Show<ScreenView<>>(CreateTournamentScreen::TEMPLATE_KEY);
    CreateTournamentScreen* create = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (create = Top<CreateTournamentScreen>()) != nullptr; }, 10));
    host.RunFor(0.6);
    Shot("create-tournament");
    create->confirmButton->OnClick().Invoke();
    auto* review = AwaitDialog("Review Details");
    ASSERT_TRUE(review);
    EXPECT_NE(Body(review).find("Bragging Rights!"), std::string::npos) << Body(review);
    Shot("create-review");
    review->DismissWithButton(0);
    TournamentScreen* tournament = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (tournament = Top<TournamentScreen>()) && tournament->RefreshesEnded() > 0; }, 20));
    host.RunFor(0.6);
    Shot("tournament-private");
    EXPECT_TRUE(tournament->State.SpecialEvent.IsCreator);
    EXPECT_EQ(tournament->StateDefinition().State, SpecialEventCardState::StartEvent);
    ASSERT_EQ(tournament->State.SpecialEvent.Prizes.Count(), 1u);
    EXPECT_EQ(tournament->State.SpecialEvent.Prizes[0].OverrideText, "Bragging Rights!");
}

// While the private tournament is being created, neither the back key nor
// the back arrow closes its screen; the new tournament opens as usual.
// The host of a new private event sees its access code and the share button:
// both are reached by a tap at their centre, the "Event Created!" banner
// covers neither, and a tap on the code copies it. A prize named at length
// is cut before the header's "..." button instead of running under it.
TEST_F(TournamentScreensTest, ANewPrivateEventShowsItsCodeAndShareButtonAndKeepsItsPrizeClearOfTheHeader) {
    StartClient();
    Screens()->Show<ScreenView<>>(CreateTournamentScreen::TEMPLATE_KEY);
    CreateTournamentScreen* create = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (create = Top<CreateTournamentScreen>()) != nullptr; }, 10));
    host.RunFor(0.6);
    ASSERT_TRUE(create->prizeInput);
    const std::string prize = "A Signed Jersey And Two Courtside Seats For The Final";
    create->prizeInput->SetText(prize);
    create->confirmButton->OnClick().Invoke();
    auto* review = AwaitDialog("Review Details");
    ASSERT_TRUE(review);
    review->DismissWithButton(0);
    TournamentScreen* tournament = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (tournament = Top<TournamentScreen>()) && tournament->RefreshesEnded() > 0; }, 20));
    host.RunFor(0.6);
    Shot("tournament-private-long-prize");
    auto* view = tournament->buttonActionView.Get();
    ASSERT_TRUE(view && view->shareButton && view->inviteCodeObject && view->bannerPanel &&
                view->inviteCodeText);
    ASSERT_TRUE(view->bannerPanel->ActiveInHierarchy()) << "the host alone in the event: the banner shows";
    Engine::Canvas::ForceUpdateCanvases();
    auto rectOf = [](Engine::GameObject& go) {
        return go.GetTransformAs<Engine::RectTransform>()->WorldRect();
    };
    auto reached = [](Engine::GameObject& target, Engine::Vector2 at) {
        for (auto* hit = Engine::EventSystem::RaycastTop(at); hit; hit = hit->Parent())
            if (hit == &target) return true;
        return false;
    };
    const Engine::Rect banner = rectOf(*view->bannerPanel);
    for (Engine::GameObject* part : {&view->shareButton->GetGameObject(), view->inviteCodeObject.Get()}) {
        SCOPED_TRACE(part->Name());
        ASSERT_TRUE(part->ActiveInHierarchy());
        const Engine::Rect box = rectOf(*part);
        EXPECT_FALSE(banner.Overlaps(box)) << "under the banner";
        EXPECT_TRUE(reached(*part, box.Center())) << "a tap at its centre reaches something else";
    }
    const std::string code = tournament->State.SpecialEvent.InviteCode.value_or("");
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(view->inviteCodeText->GetText(), "Event Access Code: " + code);
    Engine::Application::SetClipboardText("");
    Tap(*view->inviteCodeObject);
    host.RunFor(0.2);
    EXPECT_EQ(Engine::Application::ClipboardText(), code);
    // The player is told, in place of the code, which then comes back.
    EXPECT_EQ(view->inviteCodeText->GetText(), "Copied to clipboard");
    host.RunFor(Quorvel::Common::Components::TournamentButtonActionView::COPIED_SECONDS + 0.2);
    EXPECT_EQ(view->inviteCodeText->GetText(), "Event Access Code: " + code);
    // The desktop's share leaves the link on the clipboard, and says so on its button.
    Engine::Application::SetClipboardText("");
    Tap(view->shareButton->GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return !Engine::Application::ClipboardText().empty(); }, 10));
    EXPECT_NE(Engine::Application::ClipboardText().find("private tournament"), std::string::npos);
    EXPECT_EQ(view->shareButton->Label(), "Copied to clipboard");
    host.RunFor(Quorvel::Common::Components::TournamentButtonActionView::COPIED_SECONDS + 0.2);
    EXPECT_EQ(view->shareButton->Label(), "Share Join Link");

    // The prize's drawn extent: its laid-out line, clipped by the mask above it.
    ASSERT_TRUE(tournament->tournamentCardDetails && tournament->headerActionButton);
    auto* text = tournament->tournamentCardDetails->prizeText.Get();
    ASSERT_TRUE(text);
    ASSERT_NE(text->GetText().find("Signed Jersey"), std::string::npos) << text->GetText();
    const Engine::Rect textBox = rectOf(text->GetGameObject());
    float right = textBox.Center().x + text->Layout().size.x / 2;
    for (auto* go = &text->GetGameObject(); go; go = go->Parent())
        if (go->GetComponent<Engine::RectMask>()) right = std::min(right, rectOf(*go).XMax());
    EXPECT_LT(right, rectOf(tournament->headerActionButton->GetGameObject()).XMin())
        << "the prize runs under the header's button";
}

TEST_F(TournamentScreensTest, ThePrivateTournamentsFormStaysWhileItsTournamentIsCreated) {
    Quorvel::TestSupport::LocalServerOptions options;
    options.extraArgs = {"--delay", "/special_events/create=3000"};
    StartClient(options);
    Screens()->Show<ScreenView<>>(CreateTournamentScreen::TEMPLATE_KEY);
    CreateTournamentScreen* create = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (create = Top<CreateTournamentScreen>()) != nullptr; }, 10));
    host.RunFor(0.6);
    create->confirmButton->OnClick().Invoke();
    auto* review = AwaitDialog("Review Details");
    ASSERT_TRUE(review);
    review->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return create->Creating(); }, 5));
    EXPECT_TRUE(create->HandleBackButton());
    ASSERT_TRUE(create->NavigationBar());
    create->NavigationBar()->OnLeadingPressed().Invoke();
    host.RunFor(1);
    EXPECT_EQ(Top<CreateTournamentScreen>(), create) << "the form closed under its request";
    // The hold is on the real clock, which runs slower than the app's here.
    TournamentScreen* tournament = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (tournament = Top<TournamentScreen>()) != nullptr; }, 3600));
    EXPECT_TRUE(tournament->State.SpecialEvent.IsCreator);
}

}  // namespace TournamentTests
