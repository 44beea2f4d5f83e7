// A tournament played from its screen in the headless app against the local
// server: the join by access code, each round entered from the action panel
// and played against the bot in the game scene, the standing the screen
// shows after it, and at the end the claim sent before the prize is revealed
// with the top bar counting up; the rank panel of the claimed event; a
// private tournament's winner celebrated after the round's summary. A join
// the server took stays a join when the user read after it fails.

#include <string>

#include "engine/ui/EventSystem.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Components/SpecialEvents/EventInviteCodeEntryScreen.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/Components/SpecialEvents/TournamentScreen.h"
#include "src/Shared/Components/SpecialEvents/WinnerCelebrationScreen.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "tests/src/Shared/Components/SpecialEvents/TournamentRun.h"

namespace TournamentTests {
namespace {

using Common::Components::EventInviteCodeEntryScreen;
using Common::Components::TournamentScreen;
using Common::Services::SpecialEventCardState;

constexpr const char* EVENT = "cup-rounds";

// Each setting becomes a pair of arguments: "rounds=2" and "bot=loses" give --tournament rounds=2
// --tournament bot=loses.
LocalServerOptions Rounds(std::vector<std::string> settings) {
    LocalServerOptions o;
    for (auto& s : settings) {
        o.extraArgs.push_back("--tournament");
        o.extraArgs.push_back(std::move(s));
    }
    return o;
}

struct TournamentRoundPlayTest : TournamentRun {
    // Shows the screen with a freshly read event and a session in its reset state, then waits for
    // it as AwaitTournament does.
    TournamentScreen* OpenTournament(const std::string& id = EVENT) {
        Common::Services::TournamentState state;
        state.SpecialEvent = Event(id);
        state.Session.ResetState();
        Screens()->ShowWithState<ScreenView<Common::Services::TournamentState>, Common::Services::TournamentState>(
            TournamentScreen::TEMPLATE_KEY, state);
        return AwaitTournament();
    }
    // The tournament screen on top, its last refresh ended.
    TournamentScreen* AwaitTournament(double seconds = 20) {
        TournamentScreen* screen = nullptr;
        // The pointer is taken anew at each poll, so it names the screen on top at that moment. A
        // failed wait is recorded but does not end the test, so callers check the result for null.
        EXPECT_TRUE(host.RunUntil(
            [&] { return (screen = Top<TournamentScreen>()) && screen->RefreshesEnded() > 0 && !screen->Busy(); },
            seconds))
            << "the tournament screen";
        host.RunFor(0.6);
        return screen;
    }
    void EnterCode(const std::string& code) {
        EventInviteCodeEntryScreen* screen = nullptr;
        // An ASSERT in a helper leaves only the helper; the test goes on and fails at its next
        // wait.
        ASSERT_TRUE(host.RunUntil([&] { return (screen = Top<EventInviteCodeEntryScreen>()) != nullptr; }, 10));
        host.RunFor(0.5);
        Shot("rounds-code-entry");
        screen->inputText->SetText(code);
        screen->Submit();
    }
    // A tap at the component's place on the screen, sent through the event system. Calling
    // OnClick().Invoke() instead, as some steps do, reaches the handler without regard to
    // position.
    static void Click(Engine::Component& c) {
        const Engine::Vector3 at = c.GetGameObject().GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
    }
    // Taps the round's button and plays the template game to its end by
    // taps, then closes its summary; the tournament screen is on top again.
    TournamentScreen* PlayRound(TournamentScreen* screen, const std::string& shot) {
        // A round not yet begun is the button panel's "START ROUND N".
        EXPECT_EQ(screen->ActionPanelShown(), 1);
        EXPECT_TRUE(screen->buttonActionView && screen->buttonActionView->button);
        // The EXPECT above only notes the failure, so this return keeps the next line from using a
        // null button.
        if (!screen->buttonActionView || !screen->buttonActionView->button) return nullptr;
        Click(*screen->buttonActionView->button);
        EXPECT_TRUE(host.RunUntil([] { return Engine::SceneManager::ActiveScene() &&
                                              Engine::SceneManager::ActiveScene()->Name() == "Game"; }, 30))
            << "the round's match";
        using Games::TemplateGame::TemplateGameManager;
        // No round has this number, so the first one the match reports counts as new.
        int lastRound = -1;
        bool shotTaken = false;
        const bool ended = host.RunUntil(
            [&] {
                // Being back in the shell is the one way this wait succeeds. It is asked first,
                // because by then there may be no match left to look at.
                if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
                auto* match = Engine::GameObject::FindObjectOfType<TemplateGameManager>();
                // The wait polls many times within a round. Comparing with the last round number
                // limits it to one tap per round, and CanInteract holds that tap back until the
                // match accepts input.
                if (!match || !match->CanInteract || match->RoundNumber() == lastRound) return false;
                if (!shotTaken) Shot(shot + "-match");
                shotTaken = true;
                lastRound = match->RoundNumber();
                for (auto& b : match->buttons) {
                    // Takes the first button that exists and is enabled; the break keeps it to a
                    // single answer.
                    if (!b || !b->IsButtonEnabled()) continue;
                    Click(*b);
                    ++taps;
                    break;
                }
                return false;
            },
            300);
        EXPECT_TRUE(ended) << "the match ends and the client is back in the shell";
        // The summary first; the tournament screen waits below it.
        Engine::Ref<TournamentScreen> routed;
        EXPECT_TRUE(host.RunUntil(
            [&] {
                // The condition also acts: while the summary is on top its button is tapped at
                // each poll, until the tournament screen comes up. The picture is taken at the
                // first of these polls only.
                if (auto* summary = Top<GameSummaryScreen>(); summary && summary->button) {
                    if (!summaryShot) Shot(shot + "-summary");
                    summaryShot = true;
                    Click(*summary->button);
                }
                return Top<TournamentScreen>() != nullptr;
            },
            30))
            << "the tournament screen after the match";
        // The flag belongs to the fixture, so it is cleared for the summary of the next round.
        summaryShot = false;
        return AwaitTournament();
    }
    std::vector<std::string> BoardNames() {
        auto board = Run(Events()->GetSpecialEventLeaderboard(EVENT, true));
        std::vector<std::string> names;
        // A row without a name becomes an empty string and is not dropped, so positions in the
        // list stay positions on the board.
        for (const auto& row : board.Top) names.push_back(row.Username.value_or(""));
        return names;
    }
    // Adds up over all the rounds a test plays.
    int taps = 0;
    bool summaryShot = false;
};

}  // namespace

TEST_F(TournamentRoundPlayTest, EachRoundIsPlayedFromTheScreenThenTheStandingThenTheClaimCountsUp) {
    StartClient(Rounds({"rounds=2", "bot=loses"}));
    // Read before any play, to recognise the player's name on the board later.
    const auto before = FreshUser();
    auto* screen = OpenTournament();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->StateDefinition().State, SpecialEventCardState::Join);
    Shot("rounds-join");

    // The join: the access code, then the first round is the player's move.
    screen->buttonActionView->button->OnClick().Invoke();
    EnterCode("KO-2027");
    // All three are needed: the action has ended, the refresh is over, and the state is the new
    // one. The state alone could be seen while the screen is still working.
    ASSERT_TRUE(host.RunUntil([&] { return !screen->PerformingAction() && !screen->Busy() &&
                                           screen->StateDefinition().State == SpecialEventCardState::FirstMove; },
                              20))
        << "the round starts with the join";
    host.RunFor(0.6);
    Shot("rounds-round-1");
    EXPECT_EQ(screen->buttonActionView->button->Label(), "START ROUND 1");
    // Counted in the server's log, so a join sent twice would fail here even if the screen looked
    // right.
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-rounds: joined"), 1);

    // Round 1 against the bot; back on the screen, the new standing.
    screen = PlayRound(screen, "rounds-round-1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(Occurrences(ServerLog(), "tournament cup-rounds: round 1 won"), 1);
    // One round won gives a score of 1, and the button then offers round 2.
    EXPECT_EQ(screen->State.SpecialEvent.UserScore, 1) << "the round reached";
    EXPECT_EQ(screen->StateDefinition().State, SpecialEventCardState::FirstMove);
    EXPECT_EQ(screen->buttonActionView->button->Label(), "START ROUND 2");
    const auto names = BoardNames();
    ASSERT_FALSE(names.empty());
    // The fallback "?" differs from the empty string BoardNames uses, so two missing names cannot
    // pass as a match.
    EXPECT_EQ(names.front(), before.Username.value_or("?")) << "first on the board after the win";
    Shot("rounds-round-2");

    // The final; the event ends with the player its winner: the claim.
    screen = PlayRound(screen, "rounds-round-2");
    ASSERT_TRUE(screen);
    EXPECT_EQ(Occurrences(ServerLog(), "tournament cup-rounds: ended, the player Won"), 1);
    ASSERT_EQ(screen->StateDefinition().State, SpecialEventCardState::Claim);
    EXPECT_EQ(screen->buttonActionView->button->Label(), "CLAIM GRAND PRIZE!");
    Shot("rounds-claim");

    auto* bar = Screens()->topBar ? Screens()->topBar->GetComponent<Common::Views::Bars::TopBar>() : nullptr;
    ASSERT_TRUE(bar && bar->userAccountTokensValue);
    // Taken before the claim; the 1500 tokens are measured against it.
    const auto balance = StateData::LastUser().Account;
    // The amounts the top bar shows, in order, each once.
    std::vector<std::string> shown;
    // Called at each poll below and keeps a text only when it differs from the last one. Polls
    // that see 10, 10, 12 leave 10 and 12.
    auto note = [&] {
        const std::string text = bar->userAccountTokensValue->GetText();
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    };
    Shell::Goals::RewardScreen* reveal = nullptr;
    bool claimedAtReveal = false;
    screen->buttonActionView->button->OnClick().Invoke();
    ASSERT_TRUE(host.RunUntil(
        [&] {
            note();
            // The cast gives null for any other dialog on top, so the wait goes on until it is the
            // reveal.
            reveal = dynamic_cast<Shell::Goals::RewardScreen*>(ServiceLocator::Get<DialogManager>()->Top());
            // The log is read in the same poll that first sees the reveal. Read later, the claim
            // could have arrived in the meantime and the order would not be shown.
            if (reveal) claimedAtReveal = Occurrences(ServerLog(), "special event cup-rounds: claimed Tokens") == 1;
            return reveal != nullptr;
        },
        20));
    EXPECT_TRUE(claimedAtReveal) << "the claim is sent before the prize is revealed";
    host.RunFor(1);
    Shot("rounds-reveal");
    // The claim action is still waited for after this: it counts as ended once PerformingAction
    // turns false.
    reveal->Dismiss();
    ASSERT_TRUE(host.RunUntil(
        [&] {
            note();
            return !screen->PerformingAction();
        },
        20))
        << "the claim ends";
    // The user's stored balance is checked first, apart from the top bar, which may still be
    // counting towards it.
    EXPECT_EQ(StateData::LastUser().Account, balance + 1500);
    // The bar has AutoUpdate on again once its count is over; the polls until then collect the
    // amounts in between.
    ASSERT_TRUE(host.RunUntil([&] { note(); return bar->AutoUpdate; }, 10)) << "the count ends";
    note();
    // Joins the digits and ignores the rest, so "$1,234.50" becomes 123450. That is enough to
    // compare texts of the same format. A text without digits gives -1, below any real amount.
    const auto amount = [](const std::string& text) {
        std::string digits;
        for (char ch : text)
            if (ch >= '0' && ch <= '9') digits += ch;
        return digits.empty() ? -1 : std::stoll(digits);
    };
    std::string seen;
    for (const auto& s : shown) seen += s + " ";
    // Three means the old amount, the new one and at least one between; a bar that jumped straight
    // to the end would show two.
    EXPECT_GE(shown.size(), 3u) << "the top bar counted up through amounts between: " << seen;
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(amount(shown[i]), amount(shown[i - 1])) << "only up, never back: " << seen;
    // Formatted with the bar's own setting, so the comparison is about the amount and not the
    // style.
    EXPECT_EQ(shown.back(), Common::Services::CurrencyService().ToFormattedUsd(balance + 1500, bar->usdFormat));
    // Panel 3 is the rank panel, as 1 is the button panel and 2 the panel of a round under way.
    ASSERT_TRUE(host.RunUntil([&] { return screen->StateDefinition().State == SpecialEventCardState::Ended &&
                                           screen->ActionPanelShown() == 3; }, 20))
        << "the rank panel of the claimed event";
    host.RunFor(1);
    Shot("rounds-rank");
    EXPECT_GE(taps, 2) << "a tap a round at least";
}

TEST_F(TournamentRoundPlayTest, APrivateTournamentsWinnerIsCelebratedOnceTheRoundsSummaryIsGone) {
    StartClient(Rounds({"bot=loses"}));
    Common::Components::SpecialEventActions actions;
    // Joins through the actions directly, without the code entry screen, which the test above
    // covers.
    ASSERT_TRUE(Run(actions.JoinTournament(Event("cup-pals"), "PALS-9")));
    auto* screen = OpenTournament("cup-pals");
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->StateDefinition().State, SpecialEventCardState::FirstMove);
    ASSERT_TRUE(screen->buttonActionView && screen->buttonActionView->button);
    Click(*screen->buttonActionView->button);
    ASSERT_TRUE(host.RunUntil([] { return Engine::SceneManager::ActiveScene() &&
                                          Engine::SceneManager::ActiveScene()->Name() == "Game"; }, 30));
    using Games::TemplateGame::TemplateGameManager;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            auto* match = Engine::GameObject::FindObjectOfType<TemplateGameManager>();
            // Simpler than PlayRound: the first button is tapped at each poll while the match
            // accepts input, with no care for round numbers.
            if (match && match->CanInteract && !match->buttons.empty() && match->buttons.front())
                Click(*match->buttons.front());
            return false;
        },
        300));
    // The celebration waits for the summary to go.
    auto dialogs = ServiceLocator::Get<DialogManager>();
    // Gives null while another dialog or none is on top, so it serves both as the check that it is
    // absent and as the wait for it.
    const auto celebrating = [&] {
        return dynamic_cast<Common::Components::WinnerCelebrationScreen*>(dialogs->Top());
    };
    ASSERT_TRUE(host.RunUntil([&] { return Top<GameSummaryScreen>() != nullptr; }, 30));
    // Time for a celebration that comes too early to show itself; checking at once would pass even
    // if it appeared a moment later.
    host.RunFor(2);
    EXPECT_FALSE(celebrating()) << "not over the summary";
    // Closing the summary is what the celebration waits for, so it is expected only from here on.
    Click(*Top<GameSummaryScreen>()->button);
    Common::Components::WinnerCelebrationScreen* winner = nullptr;
    ASSERT_TRUE(host.RunUntil([&] { return (winner = celebrating()) != nullptr; }, 30)) << "the winner celebration";
    host.RunFor(1);
    Shot("rounds-winner");
    EXPECT_NE(winner->PlayerText->GetText().find(StateData::LastUser().Username.value_or("?")), std::string::npos)
        << winner->PlayerText->GetText();
    EXPECT_NE(winner->PrizeText->GetText().find("Pizza night"), std::string::npos) << winner->PrizeText->GetText();
}

TEST_F(TournamentRoundPlayTest, ARoundLeftAfterAMoveIsTakenUpAgainFromTheRoundPanel) {
    // No setting makes the bot lose here, and a single move is played, so the round stays open.
    StartClient();
    Common::Components::SpecialEventActions actions;
    ASSERT_TRUE(Run(actions.JoinTournament(Event(EVENT), "KO-2027")));
    auto* screen = OpenTournament();
    ASSERT_TRUE(screen && screen->buttonActionView && screen->buttonActionView->button);
    Click(*screen->buttonActionView->button);
    using Games::TemplateGame::TemplateGameManager;
    TemplateGameManager* match = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] { return (match = Engine::GameObject::FindObjectOfType<TemplateGameManager>()) && match->CanInteract; },
        30));
    host.RunFor(0.5);
    Click(*match->buttons.front());
    // The server must have taken the move before the match is left; otherwise this would test a
    // round without a move.
    ASSERT_TRUE(host.RunUntil([&] { return Occurrences(ServerLog(), "/answer -> 200") == 1; }, 10));
    host.RunFor(1);
    // Waiting for the bot's move, the match offers the way back to the events.
    ASSERT_TRUE(host.RunUntil(
        [&] { return match->optionsPopupPanel && match->optionsPopupPanel->IsActive && match->optionsPopupPanel->button; },
        20))
        << "the waiting panel";
    host.RunFor(0.5);
    Shot("rounds-waiting");
    Click(*match->optionsPopupPanel->button);
    ASSERT_TRUE(host.RunUntil([] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 15));

    // The tournament screen the shell opened: the bot has moved, the round is the player's move.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // Fetched anew at each poll, since the pointer from before the match may no longer be
            // valid.
            screen = Top<TournamentScreen>();
            // This state comes only when the bot has answered, hence the longer limit of 40
            // seconds.
            return screen && !screen->Busy() && screen->StateDefinition().State == SpecialEventCardState::YourMove;
        },
        40))
        << "the player's move in the round";
    host.RunFor(1);
    Shot("rounds-your-move");
    EXPECT_EQ(screen->ActionPanelShown(), 2) << "the round's panel: the player against the opponent";
    EXPECT_EQ(screen->activeRoundActionView->button->Label(), "TAKE TURN");
    EXPECT_EQ(screen->activeRoundActionView->opponentName->GetText(), "ada");
    // None of the three endings may be in the log: leaving the match must not have decided the
    // round.
    for (const char* result : {"won", "lost", "drawn"})
        EXPECT_EQ(Occurrences(ServerLog(), std::string("tournament cup-rounds: round 1 ") + result), 0)
            << "the round goes on";
}

TEST_F(TournamentRoundPlayTest, AJoinTheServerTookIsAJoinWhenTheUserReadAfterItFails) {
    StartClient(Rounds({"user-fails-after-join=5"}));
    Common::Components::SpecialEventActions actions;
    // Started without being awaited to its end, so the wait below can have a limit and the result
    // is read only once it is complete.
    auto done = Engine::Start(actions.JoinTournament(Event(EVENT), "KO-2027"));
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 30));
    EXPECT_TRUE(done.Result()) << "joined";
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-rounds: joined"), 1);
    // At least one, as the number of times the client tries the read again is not what is tested.
    EXPECT_GE(Occurrences(ServerLog(), "GET /v1/users -> 500"), 1) << "the user read after the join failed";
    EXPECT_EQ(TopDialog(), nullptr) << "no failure dialog";
    // The joined status has to be there although the user read failed, so it cannot depend on that
    // read.
    EXPECT_EQ(Run(Events()->GetSpecialEvent(EVENT, false)).UserStatus, Net::UserSpecialEventStatus::Active)
        << "the cache holds the joined event";
}

}  // namespace TournamentTests
