// The special events' action flows in the headless app against the local
// server: a join by access code and entry quiz, the join gates, the refusals
// the server answers with, the claim of each kind of prize with its reveal
// and the top bar, and a private tournament created, started, shared and
// cancelled.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "src/Shared/Components/SpecialEvents/EventInviteCodeEntryScreen.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/Components/SpecialEvents/TournamentScreen.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Screens/SingleInputFormScreen.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "support/RewritingProxy.h"
#include "tests/src/Shared/Components/SpecialEvents/TournamentRun.h"

namespace TournamentTests {
namespace {

using Common::Components::EventInviteCodeEntryScreen;
using Common::Components::SpecialEventActions;

// Keeps what went to the share sheet.
class RecordingShareSheet : public Platform::IShareSheet {
public:
    // One entry for each call, in order, so a test can check both the text and that the sheet was
    // opened once.
    std::vector<std::string> shared;
    // Reports success at once, so a flow that shares goes on without a real sheet.
    Platform::ShareOutcome Share(const std::string& text) override {
        shared.push_back(text);
        return Platform::ShareOutcome::Shared;
    }
};

// Default options plus one failure rule, written as a path and the status to answer it with, such
// as "/special_events/claim=500".
LocalServerOptions Failing(const std::string& rule) {
    LocalServerOptions options;
    options.fail.push_back(rule);
    return options;
}

// The flows under test run as tasks on the host while the test plays the user: it starts a flow,
// answers each dialog or screen as it comes up, then waits for the task and compares the result
// with the server's log and the balances.
struct TournamentActionsTest : TournamentRun {
    SpecialEventActions actions;
    std::shared_ptr<RecordingShareSheet> sheet = std::make_shared<RecordingShareSheet>();

    // The share sheet is a static of SpecialEventActions, so it outlives a test. The constructor
    // puts the recorder in and the destructor takes it out, which keeps it from leaking into the
    // next test.
    TournamentActionsTest() { SpecialEventActions::shareSheet = sheet; }
    ~TournamentActionsTest() override { SpecialEventActions::shareSheet.reset(); }

    // Goes through the app's own currency service, so the expected dialog titles follow the app's
    // format for amounts.
    static std::string Fee(std::int64_t amount) {
        return Common::Services::CurrencyService().ToFormattedDefault(amount);
    }

    // Types `code` into the access-code screen and submits it; waits for its check.
    void EnterCode(const std::string& code) {
        EventInviteCodeEntryScreen* screen = nullptr;
        // A failed ASSERT in this helper leaves the helper alone, not the test that called it; the
        // test is marked failed and goes on with its next line.
        ASSERT_TRUE(
            host.RunUntil([&] { return (screen = Top<EventInviteCodeEntryScreen>()) != nullptr; }, 10));
        host.RunFor(0.5);
        // Read before Submit, so that a check which ends at once still counts as a new one.
        const int before = screen->ChecksEnded();
        screen->inputText->SetText(code);
        screen->Submit();
        // A right code closes the screen and a wrong one keeps it. The Ref turns false when the
        // screen is destroyed, so the wait ends in both cases without touching a dead pointer.
        Engine::Ref<EventInviteCodeEntryScreen> ref(screen);
        ASSERT_TRUE(host.RunUntil([&] { return !ref || ref->ChecksEnded() > before; }, 10));
        host.RunFor(0.6);
    }
    // Waits for the prize reveal and returns it (null when none came).
    Shell::Goals::RewardScreen* AwaitReveal() {
        Shell::Goals::RewardScreen* reveal = nullptr;
        auto dialogs = ServiceLocator::Get<DialogManager>();
        // EXPECT rather than ASSERT, because the function returns a value. After a timeout the
        // failure is recorded and the caller gets null, which it has to check.
        EXPECT_TRUE(host.RunUntil(
            [&] { return (reveal = dynamic_cast<Shell::Goals::RewardScreen*>(dialogs->Top())) != nullptr; },
            10))
            << "the reveal";
        host.RunFor(1.0);
        return reveal;
    }
    void DismissReveal() {
        if (auto* reveal = AwaitReveal()) reveal->Dismiss();
        host.RunFor(0.6);
    }
    // Picks the answer with that label on the quiz's question.
    void Choose(const std::string& question, bool correct) {
        // The labels are in button order with BACK at 0, so an index into them is also the button
        // to press. For BACK, A, "Puzzle games", B, a correct choice picks 2, and a wrong one
        // picks 3, since the last match wins.
        auto* dialog = AwaitDialog(question);
        ASSERT_TRUE(dialog);
        const auto labels = Labels(dialog);
        ASSERT_EQ(labels.size(), 4u) << "BACK and three answers";
        EXPECT_EQ(labels[0], "BACK");
        int pick = -1;
        for (int i = 1; i < static_cast<int>(labels.size()); ++i)
            if ((labels[static_cast<std::size_t>(i)] == "Puzzle games") == correct) pick = i;
        // Still -1 when no label matched. Zero would be BACK, which would leave the question
        // instead of answering it.
        ASSERT_GT(pick, 0);
        Shot(correct ? "quiz-answers-right" : "quiz-answers");
        dialog->DismissWithButton(pick);
        host.RunFor(0.6);
    }
};

}  // namespace

// The join passes four stages in a fixed order: the fee's confirmation, the access code, the quiz
// and then the request to the server. The log is read between stages to show that nothing is
// joined early.
TEST_F(TournamentActionsTest, AJoinByAccessCodeAndQuizSendsOneJoinAndTakesOneFee) {
    StartClient();
    const auto before = FreshUser();
    const auto event = Event("cup-quiz");
    // Started but not awaited here: the flow stops at each dialog until the test answers it, so
    // waiting for it now would time out.
    auto done = Engine::Start(actions.JoinTournament(event, ""));
    Answer("Use " + Fee(50) + " to join the tournament?", 0, "join-confirm");
    EnterCode("WRONG-1");
    auto* screen = Top<EventInviteCodeEntryScreen>();
    ASSERT_TRUE(screen) << "a wrong code keeps the screen";
    EXPECT_EQ(screen->inputFeedbackText->GetText(), "The access code entered was not valid.");
    Shot("code-entry-wrong");
    EnterCode("QUIZ-42");
    EXPECT_FALSE(Top<EventInviteCodeEntryScreen>()) << "the right code closes the screen";
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-quiz: joined"), 0) << "the code screen only checks";

    Answer("About the event host", 0, "quiz-intro");
    // A wrong answer does not end the join. After "Not Quite..." the introduction comes up again,
    // and the second round is answered correctly.
    Choose("What does Acme make?", false);
    Answer("Not Quite...", 0, "quiz-wrong");
    Answer("About the event host", 0);
    Choose("What does Acme make?", true);
    Answer("Correct!", 0, "quiz-correct");
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 10));
    EXPECT_TRUE(done.Result());

    const std::string served = ServerLog();
    // Two codes were submitted, but the wrong one leaves no such line in the log, so the count is
    // 1.
    EXPECT_EQ(Occurrences(served, "special event cup-quiz: code checked"), 1) << "the right code, checked";
    EXPECT_EQ(Occurrences(served, "special event cup-quiz: joined"), 1) << "one join, after the quiz";
    EXPECT_EQ(StateData::LastUser().Account, before.Account - 50) << "one fee";
    EXPECT_EQ(Event("cup-quiz").UserStatus, Net::UserSpecialEventStatus::Active);
}

TEST_F(TournamentActionsTest, TheJoinGatesAndTheServersRefusals) {
    StartClient();
    // A secondary balance to pay the banana fee with: the prize of a won event (40, the fee exactly).
    auto claimed = Engine::Start(actions.ClaimPrize(Event("cup-won-bananas")));
    DismissReveal();
    ASSERT_TRUE(host.RunUntil([&] { return claimed.IsCompleted(); }, 10));
    // The banana row below can pay its fee only with this prize, so the test stops here if the
    // balance is not exactly 40.
    ASSERT_EQ(FreshUser().SecondaryAccount, 40);

    // The count of joins is a running total for the event, not for the row: cup-invite stands at 0
    // after the wrong code and at 1 after the right one.
    struct Case {
        const char* name;
        const char* id;
        std::string code;                                  // the join link's access code ("" none)
        std::vector<std::pair<std::string, int>> dialogs;  // titles answered in order, with the button
        bool joined;
        int joinsLogged;  // the server's joins of the event so far
    };
    // The rows share one server and one user, so their order matters. The wrong code for
    // cup-invite has to come before the right one, which joins the event.
    const std::vector<Case> cases{
        {"below the training rank: the client's gate",
         "cup-filling",
         "",
         {{"Finish Training to Join!", 0}},
         false,
         0},
        {"a fee in dollars: nothing shown", "cup-usd", "", {}, false, 0},
        {"a secondary balance equal to the fee",
         "cup-bananas",
         "",
         {{"Use <sprite tint=1 name=\"banana\"/>40 to join the tournament?", 0}},
         true,
         1},
        {"a wrong join-link code: refused with 11",
         "cup-invite",
         "NOT-IT",
         {{"Invalid Access Code!", 0}},
         false,
         0},
        {"no fee, the right join-link code", "cup-invite", "CLUB-2026", {}, true, 1},
        {"the server's rank limit: refused with 80",
         "cup-ranked",
         "",
         {{"Finish Training to Join!", 0}},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto done = Engine::Start(actions.JoinTournament(Event(c.id), c.code));
        // With an empty list nothing is answered, and the flow has to end by itself within the ten
        // seconds below.
        for (const auto& [title, button] : c.dialogs) Answer(title, button, std::string("gate-") + c.id);
        ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 10));
        EXPECT_EQ(done.Result(), c.joined);
        EXPECT_EQ(Occurrences(ServerLog(), std::string("special event ") + c.id + ": joined"), c.joinsLogged);
    }
    // The rows count joins without looking at the price. These two lines also check the amount and
    // the currency the server booked: 40 of the secondary balance, and nothing for the invited
    // event.
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-bananas: joined (fee 40 Secondary)"), 1);
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-invite: joined (fee 0 Primary)"), 1);
    EXPECT_EQ(FreshUser().SecondaryAccount, 0) << "the banana fee, taken once";
}

// An empty quiz is an ordinary refusal: the player is told, and the task completes with false
// instead of an exception, before any join reaches the server.
TEST_F(TournamentActionsTest, AQuizWithoutQuestionsEndsTheJoinWithADialog) {
    StartClient();
    auto done = Engine::Start(actions.JoinTournament(Event("cup-quiz-empty"), ""));
    Answer("Unable to join", 0);
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 10));
    EXPECT_FALSE(done.IsFaulted());
    EXPECT_FALSE(done.Result());
    EXPECT_EQ(Occurrences(ServerLog(), "cup-quiz-empty: joined"), 0);
}

TEST_F(TournamentActionsTest, AClaimIsSentBeforeTheRevealAndTheTopBarCountsUp) {
    StartClient();
    const auto before = FreshUser();
    // Null when the screens have no top bar; the checks on the bar are then skipped and the rest
    // of the claim is still tested.
    auto* bar = Screens()->topBar ? Screens()->topBar->GetComponent<Bars::TopBar>() : nullptr;
    auto done = Engine::Start(actions.ClaimPrize(Event("cup-won")));
    auto* reveal = AwaitReveal();
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->headerText ? reveal->headerText->GetText() : "", "Tournament Over");
    // The reveal the app registers at start-up is handed the claimed prize.
    EXPECT_EQ(reveal->State.Prize.Name.value_or(""), "Tokens");
    EXPECT_EQ(reveal->State.Prize.Amount, 2000);
    EXPECT_EQ(reveal->State.Header, "Tournament Over");
    // The reveal shows only once the server has the claim.
    EXPECT_EQ(Occurrences(ServerLog(), "special event cup-won: claimed Tokens"), 1);
    if (bar) EXPECT_FALSE(bar->AutoUpdate) << "the count-up, not the automatic refresh, shows the prize";
    Shot("claim-reveal");
    // The claim's task is still open while the reveal is up, so the reveal has to be dismissed
    // before the wait for the task can succeed.
    reveal->Dismiss();
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 20));
    EXPECT_TRUE(done.Result());
    EXPECT_EQ(StateData::LastUser().Account, before.Account + 2000);
    // The task ends before the bar has finished counting. The refresh is therefore still off at
    // this moment, and is given up to five seconds to come back on.
    if (bar) {
        EXPECT_FALSE(bar->AutoUpdate) << "off while the bar counts the prize up";
        EXPECT_TRUE(host.RunUntil([&] { return bar->AutoUpdate; }, 5)) << "and on again once it has";
    }
    EXPECT_EQ(Event("cup-won").UserStatus, Net::UserSpecialEventStatus::ClaimedWon);

    // A prize without a definition here: nothing claimed, nothing revealed,
    // and the player is told through the error dialog.
    auto box = Engine::Start(actions.ClaimPrize(Event("cup-won-box")));
    auto* told = AwaitDialog("An error occurred");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->bodyField ? told->bodyField->GetText() : "",
              SpecialEventActions::UNDEFINED_PRIZE_MESSAGE);
    EXPECT_FALSE(box.IsCompleted()) << "the claim waits for the player to close the dialog";
    Shot("claim-undefined-prize");
    told->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return box.IsCompleted(); }, 10));
    EXPECT_FALSE(box.Result());
    // The prize is turned down on the client, so the server must not have seen a claim at all.
    EXPECT_EQ(Occurrences(ServerLog(), "cup-won-box: claimed"), 0);
    EXPECT_FALSE(dynamic_cast<Shell::Goals::RewardScreen*>(ServiceLocator::Get<DialogManager>()->Top()));
    if (bar) EXPECT_TRUE(bar->AutoUpdate);
}

// The automatic refresh is off during a claim. If a refused claim left it off, the bar would stop
// following the balance, so the failure path has to switch it on again as well.
TEST_F(TournamentActionsTest, AFailedClaimTurnsTheTopBarsRefreshBackOn) {
    StartClient(Failing("/special_events/claim=500"));
    auto* bar = Screens()->topBar ? Screens()->topBar->GetComponent<Bars::TopBar>() : nullptr;
    // Required here, unlike in the claim that succeeds, because the bar's state is what this test
    // is about.
    ASSERT_TRUE(bar);
    auto done = Engine::Start(actions.ClaimPrize(Event("cup-won")));
    ASSERT_TRUE(host.RunUntil([&] { return TopDialog() != nullptr; }, 10));
    host.RunFor(0.6);
    EXPECT_FALSE(dynamic_cast<Shell::Goals::RewardScreen*>(ServiceLocator::Get<DialogManager>()->Top()))
        << "no reveal of a prize the server did not give";
    TopDialog()->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 10));
    EXPECT_FALSE(done.Result());
    EXPECT_TRUE(bar->AutoUpdate);
}

TEST_F(TournamentActionsTest, APrivateTournamentCreatedStartedSharedAndCancelled) {
    StartClient();
    Net::CreateTournamentData data;
    data.Prize = "Bragging Rights!";
    auto created = Run(actions.CreateTournament(data));
    // The id is dereferenced further down when the log is searched, so an absent or empty one ends
    // the test here.
    ASSERT_TRUE(created.Id && !created.Id->empty());
    EXPECT_TRUE(created.IsCreator);
    EXPECT_EQ(created.PlayerCount, 1) << "the host joined";
    EXPECT_EQ(created.UserStatus, Net::UserSpecialEventStatus::Active);

    // Alone in it: starting offers the join link and does not start.
    auto start = Engine::Start(actions.StartTournament(created));
    Answer("Not Enough Players", 0, "start-alone");
    ASSERT_TRUE(host.RunUntil([&] { return start.IsCompleted(); }, 10));
    EXPECT_FALSE(start.Result());
    // Checked before the first entry is read; it also shows that one answer opened the share sheet
    // once.
    ASSERT_EQ(sheet->shared.size(), 1u);
    EXPECT_EQ(sheet->shared[0],
              "Hey! I'm inviting you to a private tournament on Quorvel: https://q.example/e/" +
                  created.InviteCode.value_or("?"));
    // Searched without an event id, so a start of any event in this run would be noticed.
    EXPECT_EQ(Occurrences(ServerLog(), ": started"), 0);

    // Uses the record from the creation, since the refused start left the tournament as it was.
    auto cancel = Engine::Start(actions.CancelTournament(created));
    Answer("Are you sure?", 0, "cancel-confirm");
    ASSERT_TRUE(host.RunUntil([&] { return cancel.IsCompleted(); }, 10));
    EXPECT_TRUE(cancel.Result());
    EXPECT_EQ(Occurrences(ServerLog(), "special event " + *created.Id + ": cancelled"), 1);
}

// The server refuses to make the short web link, so the text falls back to a link in the app's own
// scheme that carries the event's access code. The player still gets something to share, and no
// error stops the flow.
TEST_F(TournamentActionsTest, AFailedShortLinkSharesTheEventsOwnLink) {
    StartClient(Failing("/special_events/invite_url=500"));
    const auto event = Event("cup-invite");
    Run(actions.ShowJoinLinkShare(event));
    ASSERT_EQ(sheet->shared.size(), 1u);
    EXPECT_EQ(
        sheet->shared[0],
        "Hey! I'm inviting you to a private tournament on Quorvel: quorvel://event?accessCode=CLUB-2026");
}

}  // namespace TournamentTests

namespace TournamentTests {
namespace {

// Crash reports written in the data folder so far.
int CrashReports(const std::string& dataDir) {
    const auto dir = std::filesystem::path(dataDir) / "crash-reports";
    // The folder may not exist when nothing was reported, and a directory_iterator on a missing
    // path throws, so that case counts as 0.
    if (!std::filesystem::exists(dir)) return 0;
    int n = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// An access code no event has (the server answers 404), typed in the
// look-up form and arriving by a join link: the player is told, the code is
// not kept, and nothing is reported as a crash.
TEST_F(TournamentActionsTest, AnUnknownAccessCodeIsToldAndDroppedByTypingAndByLink) {
    StartClient();
    // Shared with the screen, so the test can read afterwards whether the code was confirmed.
    auto form = std::make_shared<Views::EventCodeFormData>();
    using FormPtr = std::shared_ptr<Views::EventCodeFormData>;
    Screens()->ShowWithState<ScreenView<FormPtr>, FormPtr>(EventInviteCodeEntryScreen::TEMPLATE_KEY, form);
    EnterCode("NOPE-404");
    auto* screen = Top<EventInviteCodeEntryScreen>();
    ASSERT_TRUE(screen) << "an unknown code keeps the screen";
    EXPECT_EQ(screen->inputFeedbackText->GetText(), "The access code entered was not valid.");
    EXPECT_EQ(TopDialog(), nullptr) << "told inline, not as a network error";
    EXPECT_TRUE(screen->inputText->IsFocused()) << "the field is selected again";
    EXPECT_FALSE(form->InputConfirmed);
    // The unknown code left the form open. It is closed by hand so that the second half starts
    // without it.
    screen->Dismiss();
    host.RunFor(1);

    // A join link hands its code over through this preference, where the navigator's handler picks
    // it up, so setting it stands for opening the link.
    Engine::Preferences::SetString("accessCode", "NOPE-405");
    auto link = Engine::Start(Common::Navigator::HandleEventJoinLink());
    auto* alert = AwaitDialog(Common::Navigator::UNKNOWN_ACCESS_CODE_TITLE);
    ASSERT_TRUE(alert) << "the link's unknown code is told";
    EXPECT_EQ(Body(alert), Common::Navigator::UNKNOWN_ACCESS_CODE_BODY);
    alert->DismissWithButton(0);
    ASSERT_TRUE(host.RunUntil([&] { return link.IsCompleted(); }, 10));
    EXPECT_FALSE(link.IsFaulted());
    EXPECT_FALSE(Engine::Preferences::HasKey("accessCode")) << "the code is not looked up at the next start";
    // Two more seconds give a late report or log line time to appear before both are counted as
    // zero.
    host.RunFor(2);
    EXPECT_EQ(CrashReports(host.DataDir()), 0);
    EXPECT_EQ(Logged("unhandled"), 0);
}

// A join link to the event whose tournament screen is on top opens no second
// screen for it, whether it comes after the first link's screen is up or
// while the first look-up still runs.
TEST_F(TournamentActionsTest, ASecondLinkToTheEventOnTopOpensNoSecondTournamentScreen) {
    StartClient();
    // Walks the whole stack, because a look at the top screen alone would miss a duplicate lying
    // underneath. Each cast that succeeds adds 1.
    auto tournaments = [&] {
        int n = 0;
        for (int depth = 0; depth < Screens()->Count(); ++depth)
            n += dynamic_cast<Common::Components::TournamentScreen*>(Screens()->ViewAt(depth)) != nullptr;
        return n;
    };
    // The preference is set again for each link, since handling a link removes it.
    auto link = [&] {
        Engine::Preferences::SetString("accessCode", "CLUB-2026");
        return Engine::Start(Common::Navigator::HandleEventJoinLink());
    };
    auto first = link();
    ASSERT_TRUE(host.RunUntil([&] { return first.IsCompleted(); }, 20));
    EXPECT_FALSE(first.IsFaulted());
    // A Ref, so that a first screen closed and replaced by a new one shows up as false further
    // down, even if the count is still 1.
    Engine::Ref<Common::Components::TournamentScreen> screen(Top<Common::Components::TournamentScreen>());
    ASSERT_TRUE(screen) << "the link opens its event";
    EXPECT_EQ(screen->State.SpecialEvent.InviteCode.value_or(""), "CLUB-2026");
    host.RunFor(0.5);

    auto second = link();
    ASSERT_TRUE(host.RunUntil([&] { return second.IsCompleted(); }, 20));
    EXPECT_FALSE(second.IsFaulted());
    // The second link ran alone with the screen already up. These two start back to back, with no
    // frames run between them, so their look-ups can overlap.
    auto third = link();
    auto fourth = link();
    ASSERT_TRUE(host.RunUntil([&] { return third.IsCompleted() && fourth.IsCompleted(); }, 20));
    host.RunFor(0.5);
    ASSERT_TRUE(screen) << "the first link's screen stays";
    // Compares identity, not just type: the screen on top has to be the very one the first link
    // opened.
    EXPECT_EQ(Top<Common::Components::TournamentScreen>(), screen.Get());
    EXPECT_EQ(tournaments(), 1);
    EXPECT_FALSE(Engine::Preferences::HasKey("accessCode"));
}

// A join and a claim whose answer is in doubt: the server took the request,
// and then a proxy between the two dropped its reply or turned it into a
// gateway's 502, 503 or 522. The client sends it once, tells no failure, and
// ends on the server's figures.
struct DoubtRow {
    // Becomes the suffix of the test's name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    bool join;   // else the claim
    int status;  // 0: the reply is dropped
};

// Puts a proxy between the client and the real server, so a request can take effect on the server
// while the client gets a broken answer to it.
struct TournamentInDoubtTest : TournamentActionsTest, ::testing::WithParamInterface<DoubtRow> {
    // The next POST to this path is answered as the row says.
    std::shared_ptr<std::atomic<bool>> armed = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;

    // Reads the server's address, so the server must exist by the time this is called. The handler
    // holds its own share of the flag, which is atomic because the test sets it and the proxy's
    // handler reads it.
    std::string ClientHostUrl() override {
        const std::string path = GetParam().join ? "/special_events/join" : "/special_events/claim";
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            server->Host(), [armed = armed, path, status = GetParam().status](
                                const std::string& method, const std::string& at, auto& reply) {
                // The order of the tests matters: the flag is taken down only by a POST to the
                // row's path, so other traffic cannot use it up. One reply is altered; a repeated
                // request would get through untouched and show up as a second line in the log.
                if (method != "POST" || !at.ends_with(path) || !armed->exchange(false)) return;
                if (status == 0)
                    reply.drop = true;
                else
                    reply.status = status;
            });
        return proxy->Host();
    }
    // The proxy forwards to the server held by the base class, so it goes first.
    ~TournamentInDoubtTest() override { proxy.reset(); }
    // Turns a balance in cents, zero or more, into the top bar's text. The zero is put in for
    // fewer than ten cents: 12305 becomes "$123.05".
    static std::string Dollars(std::int64_t cents) {
        return "$" + std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
               std::to_string(cents % 100);
    }
};

// Join and claim share one body, because both end in a bool, one line in the server's log and a
// new balance. A client that took the broken reply for a refusal would show a dialog or return
// false, and one that sent again would leave two log lines.
TEST_P(TournamentInDoubtTest, IsSentOnceAndEndsOnTheServersFigures) {
    const auto& row = GetParam();
    StartClient();
    auto* bar = Screens()->topBar ? Screens()->topBar->GetComponent<Bars::TopBar>() : nullptr;
    ASSERT_TRUE(bar);
    const auto before = FreshUser();
    *armed = true;
    // Set by the branch that runs: the join takes its fee of 100 from the earlier balance, and the
    // claim adds its prize of 2000 once the reveal is dismissed.
    std::int64_t expected = 0;
    std::string served;
    Engine::Task<bool> done =
        row.join ? actions.JoinTournament(Event("cup-fee"), "") : actions.ClaimPrize(Event("cup-won"));
    auto flow = Engine::Start(std::move(done));
    if (row.join) {
        Answer("Use " + Fee(100) + " to join the tournament?", 0);
        expected = before.Account - 100;
        served = "special event cup-fee: joined";
    } else {
        DismissReveal();
        expected = before.Account + 2000;
        served = "special event cup-won: claimed";
    }
    ASSERT_TRUE(host.RunUntil([&] { return flow.IsCompleted(); }, 30));
    // Shows that the proxy really altered a reply. With the flag still up, the checks below would
    // pass on an ordinary, undisturbed request.
    EXPECT_FALSE(*armed) << "the reply was in doubt";
    EXPECT_TRUE(flow.Result()) << "the server took it, and the flow says so";
    EXPECT_FALSE(TopDialog()) << "no failure told: " << Title(TopDialog());
    EXPECT_EQ(Occurrences(ServerLog(), served), 1) << "sent once";
    EXPECT_EQ(StateData::LastUser().Account, expected);
    // The text is waited for, because the bar may still be counting towards the new balance when
    // the flow ends.
    EXPECT_TRUE(
        host.RunUntil([&] { return bar->userAccountTokensValue->GetText() == Dollars(expected); }, 10))
        << "the top bar shows " << bar->userAccountTokensValue->GetText();
    // The figure checked above is the one the client holds. Reading the user again shows that the
    // server's balance agrees with it and was not changed twice.
    const auto held = FreshUser();
    EXPECT_EQ(held.Account, expected) << "the server acted once";
    EXPECT_EQ(Event(row.join ? "cup-fee" : "cup-won").UserStatus,
              row.join ? Net::UserSpecialEventStatus::Active : Net::UserSpecialEventStatus::ClaimedWon);
}

// Each of the four broken replies is tried with both flows, which makes eight tests.
INSTANTIATE_TEST_SUITE_P(
    Roads, TournamentInDoubtTest,
    ::testing::Values(DoubtRow{"JoinReplyDropped", true, 0}, DoubtRow{"JoinAnswered503", true, 503},
                      DoubtRow{"JoinAnswered502", true, 502}, DoubtRow{"JoinAnswered522", true, 522},
                      DoubtRow{"ClaimReplyDropped", false, 0}, DoubtRow{"ClaimAnswered503", false, 503},
                      DoubtRow{"ClaimAnswered502", false, 502}, DoubtRow{"ClaimAnswered522", false, 522}),
    [](const ::testing::TestParamInfo<DoubtRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TournamentTests
