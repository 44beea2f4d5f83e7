/*
 * Opens alerts, feedback forms and error dialogs through the fixture's dialog manager, then taps
 * their buttons and reads what the waiting tasks return. The usual path is to start the task, take
 * the dialog from the top of the stack, let 0.4 s of virtual time pass for it to open, tap, and
 * step a frame so that the task can finish. A choice comes back as the button's index in the order
 * given, and as -1 when the dialog goes without one. The layout test instead measures the drawn
 * rectangles. Dialogs stack up, so tests that loop let each one close before they open the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMask.h"
#include "engine/ui/RichText.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Networking/NWError.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Utils/InvalidOperationException.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/UserFeedbackForms.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using DialogTest = ViewsFixture;

// NetworkException needs a request to go with its error. This one returns fixed values, so what
// the dialog shows depends on the NWError alone.
struct FakeRequest : Networking::IRequestIdentity {
    std::string Id() const override { return "00000000-0000-0000-0000-000000000000"; }
    std::string StackTrace() const override { return {}; }
    std::string CallerMember() const override { return {}; }
    std::string Filepath() const override { return {}; }
    int LineNumber() const override { return 0; }
};

// The buttons in the order they stand on screen.
std::vector<std::string> StandingLabels(SimpleDialog& dialog) {
    // Buttons() keeps the order of the records, while the sibling index tells where a button
    // stands. Sorting pairs of index and label gives the screen order, and as siblings have
    // distinct indices the label never decides.
    std::vector<std::pair<int, std::string>> order;
    for (auto& b : dialog.Buttons()) order.emplace_back(b->GetGameObject().GetSiblingIndex(), b->Label());
    std::sort(order.begin(), order.end());
    std::vector<std::string> labels;
    for (auto& [i, l] : order) labels.push_back(l);
    return labels;
}

// Gives the first button with this label, or null when there is none. Most callers dereference the
// result directly, so they must ask for a label the dialog has.
DialogButton* ButtonLabelled(SimpleDialog& dialog, const std::string& label) {
    for (auto& b : dialog.Buttons())
        if (b->Label() == label) return b.Get();
    return nullptr;
}

TEST_F(DialogTest, ReviewGameFormOffersFeedbackOnTheGameAndGivesTheChoice) {
    using Quorvel::Common::Utils::UserFeedbackForms;
    // Has to run before the manager is bound below. The failure is stored in the task and comes
    // out through Result, not from the call that starts it.
    auto unbound = Engine::Start(UserFeedbackForms::ReviewGameForm("g-42", "How was it?", "Tell us."));
    ASSERT_TRUE(unbound.IsFaulted());  // no dialog manager in the container yet
    EXPECT_THROW(unbound.Result(), Quorvel::Common::Utils::InvalidOperationException);
    // Scene objects own their components; the container only points at it.
    Services::ServiceLocator::Bind<DialogManager>(
        std::shared_ptr<DialogManager>(std::shared_ptr<void>(), dialogs));
    struct Case {
        std::string gameId, tap, body;
        int expected;
    };
    // A game id is added below the body text, and an empty id leaves the body as it was given.
    // Between them the two cases tap each button once.
    const Case cases[] = {
        {"g-42", "BACK", "Tell us.\n\n GameID: g-42", UserFeedbackForms::BACK},
        {"", "SEND FEEDBACK", "Tell us.", UserFeedbackForms::SEND_FEEDBACK},
    };
    for (const auto& c : cases) {
        auto choice = Engine::Start(UserFeedbackForms::ReviewGameForm(c.gameId, "How was it?", "Tell us."));
        // The dialog is already on top when Start returns, so no frame is needed before looking at
        // it.
        auto* dialog = dynamic_cast<SimpleDialog*>(dialogs->Top());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleField->GetText(), "How was it?");
        EXPECT_EQ(dialog->bodyField->GetText(), c.body);
        ASSERT_NE(ButtonLabelled(*dialog, "SEND FEEDBACK"), nullptr);
        ASSERT_NE(ButtonLabelled(*dialog, "BACK"), nullptr);
        EXPECT_EQ(dialog->Buttons().size(), 2u);
        Seconds(0.4);
        Tap(ButtonLabelled(*dialog, c.tap)->GetGameObject());
        Frames(1);
        ASSERT_TRUE(choice.IsCompleted()) << c.tap;
        EXPECT_EQ(choice.Result(), c.expected) << c.tap;
        // Gives the dismissed dialog time to leave, so the next round finds its own on top.
        Seconds(1);
    }
}

// The index follows the order of the labels passed in, although the buttons stand the other way
// round on screen. "No" in {"Yes", "No"} is 1, and the close cross gives -1.
TEST_F(DialogTest, ShowAlertAsyncGivesTheIndexOfTheTappedButton) {
    struct Case {
        std::vector<std::string> labels;
        std::string tap;  // empty: the close cross
        int expected;
    };
    const Case cases[] = {
        {{"A"}, "A", 0},         {{"Yes", "No"}, "Yes", 0},           {{"Yes", "No"}, "No", 1},
        {{"Yes", "No"}, "", -1}, {{"One", "Two", "Three"}, "Two", 1},
    };
    for (const auto& c : cases) {
        auto choice = Engine::Start(dialogs->ShowAlertAsync("Title", "Body", c.labels));
        auto* dialog = dynamic_cast<SimpleDialog*>(dialogs->Top());
        ASSERT_NE(dialog, nullptr);
        // The cross comes with a real choice: two or more labels have it, a single one does not.
        // That is why the case that taps the cross has two labels.
        EXPECT_EQ(dialog->UseCloseButton(), c.labels.size() > 1);
        Seconds(0.4);
        Engine::GameObject& target = c.tap.empty() ? dialog->closeButton->GetGameObject()
                                                   : ButtonLabelled(*dialog, c.tap)->GetGameObject();
        Tap(target);
        Frames(1);
        ASSERT_TRUE(choice.IsCompleted()) << c.tap;
        EXPECT_EQ(choice.Result(), c.expected) << c.tap;
        Seconds(0.4);
        // The wait before this covers the closing, after which the stack must be empty again.
        EXPECT_TRUE(dialogs->Empty());
    }
}

// Checks order and style in several forms of ShowAlert. The dialogs are left open on purpose of
// none being tapped; each check uses the pointer its own call returned.
TEST_F(DialogTest, ButtonsStandInReverseOrderAndTheLastIsSecondary) {
    auto* two = dialogs->ShowAlert("T", "B", {"Yes", "No"});
    EXPECT_EQ(StandingLabels(*two), (std::vector<std::string>{"No", "Yes"}));
    EXPECT_TRUE(ButtonLabelled(*two, "Yes")->PrimaryStyle);
    EXPECT_FALSE(ButtonLabelled(*two, "No")->PrimaryStyle);

    // An empty list of labels still gives one way out, an OK button in the primary style and
    // without a close cross.
    auto* one = dialogs->ShowAlert("T", "", {});
    ASSERT_EQ(one->Buttons().size(), 1u);
    EXPECT_EQ(one->Buttons()[0]->Label(), "OK");
    EXPECT_TRUE(one->Buttons()[0]->PrimaryStyle);
    EXPECT_FALSE(one->UseCloseButton());
    EXPECT_FALSE(one->bodyField->GetGameObject().ActiveInHierarchy()) << "an empty body is hidden";

    std::vector<ButtonData> records{ButtonData::WithLabel("First"), ButtonData::WithLabel("Second")};
    // Each record carries a single colour, to show that it is applied to the primary button and
    // ignored on the secondary one.
    records[0].Colors = {Engine::Color::Red()};
    records[1].Colors = {Engine::Color::Blue()};
    records[1].IsDisabled = true;
    // With these flags the styles change places, so First is secondary and Second primary, while
    // the standing order stays reversed. Style and position are thus decided separately.
    auto* flagged = dialogs->ShowAlert("T", "B", false, nullptr, false, true, records);
    EXPECT_FALSE(ButtonLabelled(*flagged, "First")->PrimaryStyle);
    EXPECT_EQ(StandingLabels(*flagged), (std::vector<std::string>{"Second", "First"}));
    EXPECT_TRUE(ButtonLabelled(*flagged, "Second")->Colors().size() == 1 &&
                ButtonLabelled(*flagged, "Second")->Colors()[0].b == 1.0f)
        << "one colour recolours a primary button";
    EXPECT_NE(ButtonLabelled(*flagged, "First")->Colors().size(), 1u) << "but not a secondary one";
    EXPECT_FALSE(ButtonLabelled(*flagged, "Second")->Interactive());

    // Both calls ask for a close cross on an alert with one button. The longer form keeps it; the
    // shorter one drops it.
    auto* strict = dialogs->ShowAlert("T", "B", true, nullptr, true, false, {ButtonData::WithLabel("Only")});
    EXPECT_TRUE(strict->UseCloseButton());
    auto* loose = dialogs->ShowAlert("T", "B", true, nullptr, {ButtonData::WithLabel("Only")});
    EXPECT_FALSE(loose->UseCloseButton());
}

// The title and body depend on the kind of exception, on its status and code, and on the optional
// context. Whatever the kind, the dialog has one button and no cross, and the task ends once it is
// tapped.
TEST_F(DialogTest, ShowErrorPicksTitleAndBodyByTheKindOfFailure) {
    using Networking::NetworkException;
    using Networking::NWError;
    struct Case {
        // An exception_ptr lets network errors and plain ones share one table.
        std::exception_ptr error;
        std::optional<std::string> context;
        std::string title;
        std::string body;
    };
    // Wraps status, code and message into a NetworkException, so a case is told by its two
    // numbers.
    auto net = [](int status, int code, std::string message) {
        NWError e(message, "https://host/x", status, static_cast<Networking::ErrCode>(code), "");
        return std::make_exception_ptr(NetworkException(e, FakeRequest{}, ApplicationError::None, false));
    };
    // Status 400 with code 3 is the taken username and status 0 is no connection; both replace the
    // raw message with their own text. Other errors show their message, and a context such as
    // "saving" goes into the title. An empty context counts the same as none, and markup in a
    // message is escaped.
    const Case cases[] = {
        {net(400, 3, "taken"), std::nullopt, "Invalid username",
         "Sorry, that username has already been taken. Try another."},
        {net(0, 0, "Couldn't connect to server"), std::nullopt, "Network Error",
         "Network unavailable.\nCheck your connection and try again\u2026"},
        {std::make_exception_ptr(std::runtime_error("disk full")), std::string("saving"),
         "Error occurred while saving", "disk full"},
        {std::make_exception_ptr(std::runtime_error("disk full")), std::string(""), "An error occurred",
         "disk full"},
        {std::make_exception_ptr(std::runtime_error("<b>x</b>")), std::nullopt, "An error occurred",
         Engine::RichText::Escape("<b>x</b>")},
    };
    for (const auto& c : cases) {
        auto closed = Engine::Start(dialogs->ShowError(c.error, c.context));
        auto* dialog = dynamic_cast<SimpleDialog*>(dialogs->Top());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleField->GetText(), c.title);
        EXPECT_EQ(dialog->bodyField->GetText(), c.body);
        EXPECT_FALSE(dialog->UseCloseButton());
        ASSERT_EQ(dialog->Buttons().size(), 1u);
        Seconds(0.4);
        Tap(dialog->Buttons()[0]->GetGameObject());
        Frames(1);
        EXPECT_TRUE(closed.IsCompleted());
        Seconds(0.4);
    }
    // The standard exception handling reaches the same dialog.
    Engine::Spawn(Utils::ExceptionExtensions::StandardExceptionHandling(
        std::make_exception_ptr(std::runtime_error("boom")), "failed", Utils::Logger(std::string("T")),
        true));
    // The handler is spawned and stays open, as nobody taps its dialog; one frame is enough for it
    // to appear.
    Frames(1);
    auto* shown = dynamic_cast<SimpleDialog*>(dialogs->Top());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->bodyField->GetText(), "boom");
}

// Both ways of passing the error, by pointer and by reference, must see the cancellation. Their
// tasks are complete at once, with no frame or tap in between.
TEST_F(DialogTest, ShowErrorShowsNothingForACancellation) {
    const Engine::OperationCanceledException cancelled;
    auto byPointer = Engine::Start(dialogs->ShowError(std::make_exception_ptr(cancelled), "loading"));
    auto byReference = Engine::Start(dialogs->ShowError(cancelled));
    EXPECT_TRUE(byPointer.IsCompleted());
    EXPECT_TRUE(byReference.IsCompleted());
    EXPECT_TRUE(dialogs->Empty()) << "a cancelled operation is no error";
    // Any other failure still shows.
    auto shown = Engine::Start(dialogs->ShowError(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_EQ(dialogs->Count(), 1);
}

// Where a text is drawn on screen: its rectangle's centre line with the
// laid-out height (the dialog's texts are centred vertically).
struct Extent {
    // World coordinates with y pointing up, so top is the larger of the two.
    float top, bottom;
};
// RenderedSize is in the text's own units, so it is scaled by the ratio of world height to local
// height, which must not be zero. For example, a rectangle at y 100 that is 200 high for a local
// height of 100 has scale 2; a text 40 high then reaches from 240 down to 160.
Extent DrawnExtent(Engine::Text& text) {
    const auto rect = text.GetRectTransform().WorldRect();
    const float scale = rect.height / text.GetRectTransform().Size().y;
    const float half = text.RenderedSize().y * scale / 2;
    const float centre = rect.y + rect.height / 2;
    return {centre + half, centre - half};
}

// Runs from one line to eighty and checks the three stages of fitting: the panel grows, then the
// font shrinks, then the rest is clipped.
TEST_F(DialogTest, TheBodyGrowsWithItsTextAndNeverRunsOverTheTitleOrTheButtons) {
    std::string fiveLines = "First line of the message\nSecond line\nThird line\nFourth line\nFifth line";
    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "A long explanation from the server that wraps. ";
    // Makes n numbered lines, from 0 to n - 1, each ended by a line break.
    auto lines = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "Line " + std::to_string(i) + "\n";
        return text;
    };
    // A clipped text is also a shrunk one, so the font check below treats Shrunk and Clipped
    // alike.
    enum class Fit { Full, Shrunk, Clipped };
    struct Case {
        const char* what;
        std::string body;
        Fit fit;
    };
    const Case cases[] = {
        {"one line", "A single line", Fit::Full},      {"five lines", fiveLines, Fit::Full},
        {"a wrapped paragraph", paragraph, Fit::Full}, {"twenty lines", lines(20), Fit::Shrunk},
        {"eighty lines", lines(80), Fit::Clipped},
    };
    // Holds the panel height of the case before, so the cases must stay sorted from the shortest
    // text to the longest. Equal heights pass, as the panel cannot grow past its limit.
    float previousPanel = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = dialogs->ShowAlert("A title of the alert", c.body, {"OK"});
        Seconds(0.4);
        // The rectangles are read right after this, so the layout has to be current.
        Engine::Canvas::ForceUpdateCanvases();
        auto& title = *dialog->titleField;
        auto& body = *dialog->bodyField;
        auto* panel = dialog->GetGameObject().Find("Panel");
        ASSERT_NE(panel, nullptr);
        const auto panelRect = panel->GetTransformAs<Engine::RectTransform>()->WorldRect();
        const auto buttons = dialog->buttonsContainer->GetTransformAs<Engine::RectTransform>()->WorldRect();
        const Extent drawnTitle = DrawnExtent(title);
        // What shows of the body: its text, or the viewport that clips it.
        Extent shown = DrawnExtent(body);
        // A clipped text reaches beyond what can be seen, so its own extent would say nothing
        // about overlap. The viewport's box takes its place.
        if (c.fit == Fit::Clipped) {
            ASSERT_TRUE(dialog->bodyLayout);
            auto& viewport = dialog->bodyLayout->GetGameObject();
            EXPECT_NE(viewport.GetComponent<Engine::RectMask>(), nullptr) << "what does not fit is clipped";
            const auto box = viewport.GetTransformAs<Engine::RectTransform>()->WorldRect();
            shown = {box.y + box.height, box.y};
        }
        // Half a unit of tolerance, here and for the buttons, absorbs rounding in the layout.
        EXPECT_LE(shown.top, drawnTitle.bottom + 0.5f) << "the body stays below the title";
        EXPECT_GE(shown.bottom, buttons.y + buttons.height - 0.5f) << "and above the buttons";
        EXPECT_GE(panelRect.y, 0.0f) << "the panel stays on the screen";
        EXPECT_LE(panelRect.y + panelRect.height, 960.0f);
        EXPECT_GE(panelRect.height, previousPanel) << "a longer text, a taller dialog";
        previousPanel = panelRect.height;
        if (c.fit == Fit::Full) {
            EXPECT_FLOAT_EQ(body.RenderedFontSize(), body.FontSize());
        } else {
            EXPECT_LT(body.RenderedFontSize(), body.FontSize()) << "past the limit the text shrinks";
        }
        // Closes by code, without a tap, and waits so that the next case is measured alone.
        dialog->DismissWithButton(0);
        Seconds(0.4);
    }
}

// One dialog lives through a failed and a successful attempt: input is locked, the error is shown,
// input returns, and the second tap completes the selection.
TEST_F(DialogTest, AFailingAsyncCallbackShowsItsMessageThenLetsThePlayerTryAgain) {
    int attempts = 0;
    bool plainRan = false;
    ButtonData retry = ButtonData::WithLabel("Retry");
    // A coroutine lambda reaches its captures through the closure, so the closure and the two
    // locals it refers to must outlive the 100 ms wait.
    retry.CallbackAsync = [&]() -> Engine::Task<void> {
        // Counted before the wait, so the test below sees 1 on the first run, which throws, and 2
        // on the second, which does not.
        ++attempts;
        co_await Engine::Delay(100);
        if (attempts == 1) throw std::runtime_error("<i>server</i> said no");
    };
    retry.Callback = [&] { plainRan = true; };
    auto* dialog = dialogs->ShowAlert("T", "B", false, nullptr, {retry});
    // Taken before the first tap, so the same task can be seen to stay open after the failure and
    // to finish after the retry.
    auto selection = dialog->SelectionTask();
    Seconds(0.4);
    Tap(dialog->Buttons()[0]->GetGameObject());
    // Two frames end well within the callback's delay, so the next checks see the dialog while it
    // is waiting.
    Frames(2);
    EXPECT_FALSE(dialog->InputEnabled()) << "locked while the callback runs";
    EXPECT_EQ(dialog->waitingTextField->GetText(), "Loading...");
    Seconds(0.5);
    EXPECT_EQ(dialog->waitingTextField->GetText(), Engine::RichText::Escape("<i>server</i> said no"));
    EXPECT_FALSE(plainRan);
    EXPECT_EQ(CountLines("Error while executing async callback for dialog: "), 1);
    // The error text stays for a while before the buttons come back. The wait covers that time and
    // the fade, after which the button group is opaque again.
    Seconds(3.5);
    EXPECT_TRUE(dialog->InputEnabled());
    EXPECT_FALSE(selection.IsCompleted());
    EXPECT_NEAR(dialog->buttonGroup->Alpha(), 1.0f, 1e-3f);
    Tap(dialog->Buttons()[0]->GetGameObject());
    Seconds(0.5);
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(plainRan) << "the plain callback runs after the async one succeeded";
    ASSERT_TRUE(selection.IsCompleted());
    // The index is delivered after the async callback has succeeded, not at the tap.
    EXPECT_EQ(selection.Result(), 0);
}

// A dialog removed from outside must still end its tasks, or the caller would wait for good. The
// choice is then -1, the same as for the close cross.
TEST_F(DialogTest, ADialogDestroyedBeforeAChoiceEndsWithClosed) {
    auto choice = Engine::Start(dialogs->ShowAlertAsync("T", "B", {"Yes", "No"}));
    // Fetched while the dialog is still on top, since Clear takes it off the stack.
    auto life = dialogs->Top()->LifetimeTask();
    Seconds(0.4);
    dialogs->Clear();
    Frames(2);
    ASSERT_TRUE(choice.IsCompleted());
    EXPECT_EQ(choice.Result(), -1);
    EXPECT_FALSE(life.Result());
}

// The dialog takes the key but does not close by it, and the screen below must not see it: its
// lifetime task stays open.
TEST_F(DialogTest, TheBackKeyIsConsumedByAnOpenDialog) {
    ScreenView<>* screen = screens->Show(Template("BackScreen"));
    Seconds(0.6);
    auto* dialog = dialogs->ShowAlert("T", "B", {"OK"});
    Seconds(0.4);
    // Simulates the key press through the fixture's flag, once both the screen and the dialog have
    // had time to open.
    backKeyDown = true;
    Frames(2);
    EXPECT_EQ(dialogs->Top(), dialog);
    EXPECT_FALSE(screen->LifetimeTask().IsCompleted());
}

}  // namespace
}  // namespace ViewsTest
