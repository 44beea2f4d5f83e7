/*
 * Runs the screen and dialog stacks through showing, covering, revealing, inserting, dismissing
 * and clearing views, with time moved on by the tests themselves. A view gets input only once its
 * enter transition is over, loses it as soon as it is covered or dismissed, and is destroyed after
 * its leave transition. The two stacks differ in how a covered view goes: a lower dialog fades out
 * first, while a lower screen stays until the new one is in. The tests also watch what hangs on a
 * view's life: its lifetime task, cancellation scopes and template references.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

enum class Stack { Screens, Dialogs };

// Pairs a template's key with the transition that its view is expected to use.
struct TransitionCase {
    ViewTransition effect;
    const char* key;
};

const TransitionCase kTransitions[] = {
    {ViewTransition::Fade, "FadeScreen"},       {ViewTransition::Scale, "ScaleScreen"},
    {ViewTransition::FromTop, "TopScreen"},     {ViewTransition::FromBottom, "BottomScreen"},
    {ViewTransition::FromRight, "RightScreen"}, {ViewTransition::FromLeft, "LeftScreen"},
    {ViewTransition::None, "NoneScreen"},
};

// How far a view is from its shown state: 0 when fully shown.
float Distance(View& view) {
    // The scale depends on the effect: a fade at alpha 0.25 gives 0.75, while a slide gives its
    // offset in layout units. The result is therefore good for comparing with zero, not for
    // comparing effects with each other.
    switch (view.TransitionEffect) {
        case ViewTransition::Fade:
            return 1 - view.AlphaGroup()->Alpha();
        case ViewTransition::Scale:
            return 1 - view.GetTransform().LocalScale().x;
        case ViewTransition::None:
            return 0;
        default: {
            auto p = view.LayoutRect()->AnchoredPosition();
            return std::abs(p.x) + std::abs(p.y);
        }
    }
}

class TransitionTest : public ViewsFixture,
                       public ::testing::WithParamInterface<std::tuple<Stack, TransitionCase>> {
protected:
    template <typename F>
    auto OnStack(F&& f) {
        // The two managers have different types, so the callable has to be generic and return the
        // same type for both; hence the explicit View* results in the callers.
        return std::get<0>(GetParam()) == Stack::Screens ? f(*screens) : f(*dialogs);
    }
};

TEST_P(TransitionTest, ShowAndDismissLockInputOnlyDuringTheTransition) {
    const auto [stack, tc] = GetParam();
    std::vector<bool> locks;
    int allDismissed = 0;
    // Declared outside the lambda so that the subscriptions stay alive for the whole test.
    Engine::Subscription lockSub, dismissedSub;
    View* view = OnStack([&](auto& manager) -> View* {
        // Subscribed before Show, so that an event raised during the call itself would be caught.
        lockSub = manager.OnScreenLockChanged.Add([&](bool locked) { locks.push_back(locked); });
        dismissedSub = manager.OnAllViewsDismissed.Add([&] { ++allDismissed; });
        return manager.Show(Template(tc.key));
    });
    // The raw pointer dangles once the view is destroyed; this reference turns false instead and
    // is what the end of the test checks.
    Engine::Ref<View> ref(view);
    EXPECT_EQ(view->TransitionEffect, tc.effect);
    EXPECT_FALSE(view->InputEnabled());
    EXPECT_NE(TouchedAtCentre(), &view->GetGameObject());

    // A view without a transition has no half-way state to look at.
    if (tc.effect != ViewTransition::None) {
        Seconds(0.25);
        const float d = Distance(*view);
        EXPECT_GT(d, 0.0f);
        EXPECT_FALSE(view->InputEnabled()) << "input stays locked mid-transition";
        // The lock event comes when the view has fully arrived, not when it starts to enter.
        EXPECT_TRUE(locks.empty());
    }
    Seconds(0.5);
    EXPECT_NEAR(Distance(*view), 0.0f, 1e-3f);
    EXPECT_TRUE(view->InputEnabled());
    EXPECT_TRUE(view->Initialized());
    EXPECT_EQ(TouchedAtCentre(), &view->GetGameObject());
    // Exactly one event so far, though 0.75 seconds have passed.
    EXPECT_EQ(locks, std::vector<bool>{true});

    view->Dismiss();
    EXPECT_FALSE(view->InputEnabled());
    // No frame has run since Dismiss, so the event and the completed lifetime below belong to the
    // call itself and do not wait for the view to leave.
    EXPECT_EQ(allDismissed, 1) << "raised within the dismissal";
    EXPECT_EQ(locks, std::vector<bool>{true}) << "the unlock waits for the leave transition";
    EXPECT_TRUE(view->LifetimeTask().IsCompleted());
    // True stands for a dismissal; a view removed by Clear ends its lifetime with false.
    EXPECT_TRUE(view->LifetimeTask().Result());
    Seconds(0.6);
    EXPECT_FALSE(ref) << "destroyed after its leave transition";
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    OnStack([&](auto& manager) {
        // The manager switches its own object off once its last view has left.
        EXPECT_FALSE(manager.GetGameObject().ActiveSelf());
        EXPECT_TRUE(manager.Empty());
        return 0;
    });
}

// Where each transition starts, as a fraction of the stack's size (slides),
// and what it moves: the view slides in from that edge and ends at rest.
struct Course {
    Engine::Vector2 from;  // start offset per unit of the stack's width and height
};
Course CourseOf(ViewTransition effect) {
    switch (effect) {
        case ViewTransition::FromTop:
            return {{0, 1}};
        case ViewTransition::FromBottom:
            return {{0, -1}};
        case ViewTransition::FromRight:
            return {{1, 0}};
        case ViewTransition::FromLeft:
            return {{-1, 0}};
        // Fade, scale and no transition move nothing, so their offset is zero; the tests use that
        // to skip the checks on position.
        default:
            return {{0, 0}};
    }
}

// The state of a view along its transition: 0 at its start, 1 at rest,
// measured along the transition's own course (a slide from the wrong edge
// reads as negative).
float Along(View& view, Engine::Vector2 stackSize) {
    switch (view.TransitionEffect) {
        case ViewTransition::Fade:
            return view.AlphaGroup()->Alpha();
        case ViewTransition::Scale:
            return view.GetTransform().LocalScale().x;
        case ViewTransition::None:
            return 1;
        default: {
            const Engine::Vector2 from = CourseOf(view.TransitionEffect).from;
            // Projects the position on the start offset. With a stack 1000 wide and a view from
            // the right, the start is (1000, 0); at x = 250 the result is 1 - 250000 / 1000000 =
            // 0.75, and at rest it is 1. The divisor is the squared length of the start offset, so
            // the stack needs a size above zero along the course.
            const Engine::Vector2 start{from.x * stackSize.x, from.y * stackSize.y};
            const Engine::Vector2 p = view.LayoutRect()->AnchoredPosition();
            // 1 - (the share of the start offset still left), along the course.
            return 1 - (p.x * start.x + p.y * start.y) / (start.x * start.x + start.y * start.y);
        }
    }
}

TEST_P(TransitionTest, EachTransitionComesFromItsOwnSideAndEndsAtRest) {
    const auto [stack, tc] = GetParam();
    Engine::Vector2 size;
    View* view = OnStack([&](auto& manager) -> View* {
        // The keyword template is needed because the manager's type depends on the lambda's
        // parameter.
        size = manager.GetGameObject().template GetTransformAs<Engine::RectTransform>()->Size();
        return manager.Show(Template(tc.key));
    });
    Engine::Ref<View> ref(view);
    const Engine::Vector2 from = CourseOf(tc.effect).from;
    auto position = [&] { return view->LayoutRect()->AnchoredPosition(); };
    // Without a transition the view is in place from the start, and the measurements below would
    // have nothing to follow.
    if (tc.effect == ViewTransition::None) {
        Frames(1);
        EXPECT_FLOAT_EQ(Along(*view, size), 1.0f);
        EXPECT_EQ(position(), (Engine::Vector2{0, 0}));
        return;
    }
    // At the start: fully out, on its own side.
    EXPECT_NEAR(Along(*view, size), 0.0f, 1e-3f);
    if (from != Engine::Vector2{0, 0}) {
        // For a view from the top, x has to be 0 and y the full height of the stack.
        EXPECT_NEAR(position().x, from.x * size.x, 0.5f);
        EXPECT_NEAR(position().y, from.y * size.y, 0.5f);
    }
    // Half way: part of the way in, straight along the course (no drift
    // across it).
    Seconds(0.25);
    const float half = Along(*view, size);
    // The wide limits show that the view is on its way without tying the test to a particular
    // easing curve.
    EXPECT_GT(half, 0.05f);
    EXPECT_LT(half, 0.95f);
    // Fade and scale have zero in both directions, so both checks apply to them and show that they
    // do not move the view at all.
    if (from.x == 0) {
        EXPECT_FLOAT_EQ(position().x, 0.0f);
    }
    if (from.y == 0) {
        EXPECT_FLOAT_EQ(position().y, 0.0f);
    }
    if (from.x != 0) {
        // The product is positive only while the position has the sign of the starting side: for a
        // view from the left, -300 times -1 is 300.
        EXPECT_GT(position().x * from.x, 0.0f) << "still on its own side";
    }
    if (from.y != 0) {
        EXPECT_GT(position().y * from.y, 0.0f) << "still on its own side";
    }
    // At rest: exactly in place.
    Seconds(0.5);
    EXPECT_NEAR(Along(*view, size), 1.0f, 1e-4f);
    EXPECT_NEAR(position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(position().y, 0.0f, 1e-3f);
    if (tc.effect == ViewTransition::Scale) {
        // Along reads only the horizontal scale, so the vertical one is checked by itself.
        EXPECT_NEAR(view->GetTransform().LocalScale().y, 1.0f, 1e-4f);
    }
    // Leaving: back out the way it came.
    view->Dismiss();
    Seconds(0.25);
    // A destroyed view could not be measured, so the test stops here if the dismissal removed it
    // without a transition.
    ASSERT_TRUE(ref);
    const float leaving = Along(*view, size);
    EXPECT_GT(leaving, 0.05f);
    EXPECT_LT(leaving, 0.95f);
    if (from.x != 0) {
        EXPECT_GT(position().x * from.x, 0.0f) << "leaves towards its own side";
    }
    if (from.y != 0) {
        EXPECT_GT(position().y * from.y, 0.0f) << "leaves towards its own side";
    }
}

// Two stacks by seven transitions make 14 cases for each parameterised test. The last argument
// gives each a readable and unique name, such as Screens_FadeScreen, in place of a number.
INSTANTIATE_TEST_SUITE_P(BothStacks, TransitionTest,
                         ::testing::Combine(::testing::Values(Stack::Screens, Stack::Dialogs),
                                            ::testing::ValuesIn(kTransitions)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Stack::Screens ? "Screens_"
                                                                                          : "Dialogs_") +
                                    std::get<1>(info.param).key;
                         });

using ViewStackTest = ViewsFixture;

TEST_F(ViewStackTest, DialogOverDialogHidesTheLowerOneAndRevealsItAgain) {
    std::vector<bool> locks;
    auto sub = dialogs->OnScreenLockChanged.Add([&](bool l) { locks.push_back(l); });
    View* a = dialogs->Show(Template("FadeScreen"));
    Seconds(0.6);
    View* b = dialogs->Show(Template("ScaleScreen"));
    EXPECT_FALSE(a->InputEnabled());
    Seconds(0.25);
    // Unlike a covered screen, a covered dialog runs its transition backwards before it is
    // switched off.
    EXPECT_GT(Distance(*a), 0.0f) << "the lower dialog fades out";
    Seconds(0.4);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_TRUE(b->InputEnabled());
    // The event marks the stack going from empty to occupied, so a second dialog adds nothing.
    EXPECT_EQ(locks, std::vector<bool>{true}) << "two views: no lock event";

    b->Dismiss();
    EXPECT_TRUE(a->GetGameObject().ActiveSelf()) << "reactivated at once";
    // The steps run one after the other: the upper dialog leaves first, and only then does the
    // lower one fade in. It is already active by now, but still fully transparent.
    EXPECT_NEAR(a->AlphaGroup()->Alpha(), 0.0f, 1e-4f) << "its enter transition waits for the hide";
    Seconds(0.6);
    EXPECT_FALSE(a->InputEnabled()) << "input only after the reveal";
    // The hide and the reveal each take their own time, so input is back only after the second
    // wait.
    Seconds(0.6);
    EXPECT_TRUE(a->InputEnabled());
    EXPECT_NEAR(a->AlphaGroup()->Alpha(), 1.0f, 1e-4f);
    EXPECT_EQ(dialogs->Top(), a);
}

TEST_F(ViewStackTest, ScreenOverScreenCoversWithoutABackwardTransitionAndRevealsAtOnce) {
    ScreenView<>* a = screens->Show(Template("FadeScreen"));
    Seconds(0.6);
    ScreenView<>* b = screens->Show(Template("RightScreen"));
    EXPECT_FALSE(a->InputEnabled());
    // The screen below stays fully visible while the new one slides over it, so no gap shows
    // behind the moving edge.
    EXPECT_NEAR(a->AlphaGroup()->Alpha(), 1.0f, 1e-4f) << "no backward transition";
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    Seconds(0.6);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf()) << "put away once the new screen is in";
    EXPECT_EQ(screens->ActiveScreen(), b);

    b->Dismiss();
    // The lower screen is switched on within Dismiss, so it is there behind the leaving one, but
    // it gets input only later.
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(a->InputEnabled());
    Seconds(0.6);
    EXPECT_TRUE(a->InputEnabled());
    EXPECT_NEAR(a->AlphaGroup()->Alpha(), 1.0f, 1e-4f) << "no transition on reveal";
}

TEST_F(ViewStackTest, InsertGoesBelowTheTopWithoutTransitionAndComesUpLater) {
    for (auto* manager : std::vector<ViewManager<ScreenView<>>*>{screens}) {
        ScreenView<>* top = manager->Show(Template("FadeScreen"));
        Seconds(0.6);
        ScreenView<>* inserted = manager->InsertView(Template("Plain1"));
        EXPECT_EQ(manager->Top(), top);
        // Positions count down from the top, which is 0, so 1 is the view directly beneath it.
        EXPECT_EQ(manager->ViewAt(1), inserted);
        // The order of siblings has to match the order of the stack, or the inserted screen would
        // be drawn over the top one.
        EXPECT_EQ(inserted->GetGameObject().GetSiblingIndex(), top->GetGameObject().GetSiblingIndex() - 1);
        EXPECT_TRUE(inserted->GetGameObject().ActiveInHierarchy());
        // Inserted views are active but not initialized; that waits until they come to the top, as
        // seen after the dismissal.
        EXPECT_FALSE(inserted->Initialized());
        EXPECT_TRUE(top->InputEnabled());
        top->Dismiss();
        Seconds(1.2);
        EXPECT_EQ(manager->Top(), inserted);
        EXPECT_TRUE(inserted->Initialized());
        EXPECT_TRUE(inserted->InputEnabled());
    }
    // The dialog stack, with an empty stack: insertion is a show.
    View* first = dialogs->InsertView(Template("FadeScreen"));
    // With nothing above it, the inserted view is the top one and goes through its enter
    // transition, so its input is off at first.
    EXPECT_FALSE(first->InputEnabled());
    Seconds(0.6);
    EXPECT_TRUE(first->InputEnabled());
    View* second = dialogs->InsertView(Template("Plain2"));
    EXPECT_EQ(dialogs->ViewAt(1), second);
    EXPECT_EQ(dialogs->Top(), first);
}

// Two screens inserted under the top one after the other (the route back
// from a match): the first is put away when the second covers it, even with
// its input turned on again meanwhile, so no touch reaches it; each is
// revealed in its turn.
TEST_F(ViewStackTest, AScreenInsertedUnderAnotherPutsAwayTheOneItCovers) {
    ScreenView<>* top = screens->Show(Template("FadeScreen"));
    Seconds(0.6);
    ScreenView<>* lower = screens->InsertView(Template("Plain1"));
    Frames(2);
    lower->SetInputEnabled(true);  // as the end of its own load does
    ScreenView<>* middle = screens->InsertView(Template("Plain2"));
    EXPECT_EQ(screens->ViewAt(1), middle);
    // The second insertion goes directly under the top and pushes the earlier one from position 1
    // to 2.
    EXPECT_EQ(screens->ViewAt(2), lower);
    EXPECT_FALSE(lower->InputEnabled());
    EXPECT_FALSE(lower->GetGameObject().ActiveSelf());
    EXPECT_TRUE(middle->GetGameObject().ActiveInHierarchy());

    top->Dismiss();
    Seconds(1.2);
    EXPECT_EQ(screens->Top(), middle);
    EXPECT_TRUE(middle->InputEnabled());
    // Only the next screen in line is revealed; the one below it stays off until its own turn.
    EXPECT_FALSE(lower->GetGameObject().ActiveSelf());
    middle->Dismiss();
    Seconds(1.2);
    EXPECT_EQ(screens->Top(), lower);
    EXPECT_TRUE(lower->GetGameObject().ActiveSelf());
    EXPECT_TRUE(lower->InputEnabled());
}

// A screen shown while the one beneath is being revealed covers it: the
// reveal's end gives the covered screen no input, and it is put away.
TEST_F(ViewStackTest, AScreenShownDuringARevealKeepsTheRevealedOneWithoutInput) {
    for (auto* manager : std::vector<ViewManager<ScreenView<>>*>{screens}) {
        ScreenView<>* lower = manager->Show(Template("FadeScreen"));
        Seconds(0.6);
        ScreenView<>* leaving = manager->Show(Template("FadeScreen"));
        Seconds(0.6);
        leaving->Dismiss();
        // One frame starts the reveal without finishing it, so the next Show falls in the middle
        // of it.
        Frames(1);
        ScreenView<>* top = manager->Show(Template("Plain1"));
        // Long enough for the interrupted reveal to have run to its end, which is when it could
        // wrongly hand input to the covered screen.
        Seconds(1.5);
        EXPECT_EQ(manager->Top(), top);
        EXPECT_TRUE(top->InputEnabled());
        EXPECT_FALSE(lower->InputEnabled()) << "covered, it takes no touches";
        EXPECT_FALSE(lower->GetGameObject().ActiveSelf());
        top->Dismiss();
        Seconds(1.5);
        EXPECT_EQ(manager->Top(), lower);
        EXPECT_TRUE(lower->InputEnabled());
    }
}

TEST_F(ViewStackTest, DismissingACoveredViewRemovesThatViewNotTheTop) {
    for (int stack = 0; stack < 2; ++stack) {
        // The managers are of different types, so a null pointer stands for the screen stack: the
        // first round tests screens and the second dialogs.
        ViewManager<View>* d = stack ? dialogs : nullptr;
        View* lower = d ? d->Show(Template("FadeScreen")) : screens->Show(Template("FadeScreen"));
        Seconds(0.6);
        View* top = d ? d->Show(Template("Plain1")) : screens->Show(Template("Plain1"));
        Seconds(0.6);
        Engine::Ref<View> lowerRef(lower);
        lower->Dismiss();
        // The covered view is already out of sight and has no leave transition to wait for, so two
        // frames are enough.
        Frames(2);
        EXPECT_FALSE(lowerRef);
        EXPECT_TRUE(top->GetGameObject().ActiveSelf());
        // Removing a view further down must not disturb the one in use.
        EXPECT_TRUE(top->InputEnabled());
        if (d) {
            EXPECT_EQ(d->Count(), 1);
            EXPECT_EQ(d->Top(), top);
        } else {
            EXPECT_EQ(screens->Count(), 1);
            EXPECT_EQ(screens->Top(), top);
        }
    }
}

TEST_F(ViewStackTest, GroupDismissalRemovesTheGroupAndRevealsTheScreenBelow) {
    ScreenView<>* base = screens->Show(Template("Plain1"));
    Seconds(0.6);
    ScreenView<>* w1 = screens->Show(Template("Wizard1"));
    Seconds(0.6);
    ScreenView<>* w2 = screens->Show(Template("Wizard2"));
    Seconds(0.6);
    Engine::Ref<ScreenView<>> w1Ref(w1), w2Ref(w2);
    // The tasks are fetched while the views exist, because the views may be gone by the time the
    // results are read.
    auto w1Life = w1->LifetimeTask();
    auto w2Life = w2->LifetimeTask();
    // Taken before the dismissal, so it belongs to the scope that the dismissal is meant to
    // cancel.
    auto screenToken = Services::ServiceLocator::Get<Services::IScopedExecutionService>()->ScopeToken(
        Services::TaskScope::Screen);

    w2->DismissGroup();
    // Both group members leave the stack within the call, although one of them stays in the scene
    // until its transition ends.
    EXPECT_EQ(screens->Count(), 1);
    EXPECT_EQ(screens->Top(), base);
    EXPECT_TRUE(screenToken.IsCancellationRequested());
    ASSERT_TRUE(w1Life.IsCompleted());
    EXPECT_TRUE(w1Life.Result());
    ASSERT_TRUE(w2Life.IsCompleted()) << "the first screen of the group completes its lifetime too";
    EXPECT_TRUE(w2Life.Result());
    Frames(1);
    EXPECT_FALSE(w1Ref) << "destroyed at once";
    EXPECT_TRUE(w2Ref) << "leaves with its transition";
    Seconds(0.7);
    EXPECT_FALSE(w2Ref);
    EXPECT_TRUE(base->InputEnabled());

    // Two screens with empty group names are one group: the stack empties.
    ScreenView<>* p2 = screens->Show(Template("Plain2"));
    Seconds(0.6);
    // The screen at the bottom goes too, because its empty group name equals that of the screen on
    // top.
    p2->DismissGroup();
    EXPECT_TRUE(screens->Empty());
}

TEST_F(ViewStackTest, ClearDestroysEverythingAtOnceWithoutEventsAndKeyRoutinesReleaseLater) {
    std::vector<bool> locks;
    auto sub = dialogs->OnScreenLockChanged.Add([&](bool l) { locks.push_back(l); });
    auto shown = Engine::Start(dialogs->ShowAsync<View>("FadeScreen"));
    Seconds(0.6);
    dialogs->Show(Template("Plain1"));
    dialogs->Show(Template("Plain2"));
    auto screenShown = Engine::Start(screens->ShowAsync<ScreenView<>>("ScaleScreen"));
    Seconds(0.6);
    // Noted after the shows, so that only events raised by Clear would change the number.
    const auto lockCount = locks.size();
    // Three dialogs are open, so position 2 is the first one shown, the one whose routine holds
    // the template.
    View* bottom = dialogs->ViewAt(2);
    auto life = bottom->LifetimeTask();
    EXPECT_EQ(assets->ReferenceCount("FadeScreen", "Templates/"), 1);

    dialogs->Clear();
    screens->Clear();
    EXPECT_TRUE(dialogs->Empty());
    EXPECT_TRUE(screens->Empty());
    ASSERT_TRUE(life.IsCompleted());
    // False tells anyone waiting on the view that it was cleared away and not dismissed.
    EXPECT_FALSE(life.Result());
    EXPECT_EQ(locks.size(), lockCount);
    EXPECT_FALSE(dialogs->GetGameObject().ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(shown.IsCompleted()) << "waits the view's transition time";
    Seconds(0.4);
    // The routine knows only that the view's lifetime ended, so it waits the transition time even
    // though the view is already gone. Its template reference is given back after that wait.
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(screenShown.IsCompleted());
    EXPECT_EQ(assets->ReferenceCount("FadeScreen", "Templates/"), 0);
    EXPECT_EQ(assets->ReferenceCount("ScaleScreen", "Templates/"), 0);
}

TEST_F(ViewStackTest, ShowAsyncEndsATransitionTimeAfterTheDismissalAndReleasesItsTemplate) {
    auto first = Engine::Start(screens->ShowAsync<ScreenView<>>("FadeScreen"));
    // The later routine's screen is on top, so the first dismissal below ends this routine and
    // leaves the other one running.
    auto second = Engine::Start(screens->ShowAsync<ScreenView<>>("FadeScreen"));
    EXPECT_EQ(assets->ReferenceCount("FadeScreen", "Templates/"), 2) << "one reference per routine";
    Seconds(5);
    screens->Top()->Dismiss();
    // The two waits place the end of the routine between 0.45 and 0.55 seconds after the
    // dismissal.
    Seconds(0.45);
    EXPECT_FALSE(second.IsCompleted());
    Seconds(0.1);
    EXPECT_TRUE(second.IsCompleted());
    // Each routine gives back only its own reference: the count goes from 2 to 1 here and to 0
    // after the second dismissal.
    EXPECT_EQ(assets->ReferenceCount("FadeScreen", "Templates/"), 1);
    screens->Top()->Dismiss();
    Seconds(0.6);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(assets->ReferenceCount("FadeScreen", "Templates/"), 0);

    // A key without a template fails the routine and keeps no reference.
    auto missing = Engine::Start(screens->ShowAsync<ScreenView<>>("NoSuchScreen"));
    Frames(1);
    // The error is kept in the task, so a caller has to look at the task to learn that no screen
    // opened.
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_EQ(assets->ReferenceCount("NoSuchScreen", "Templates/"), 0);
}

TEST_F(ViewStackTest, StateIsSetBeforeTheScreenFirstBecomesActive) {
    auto shown = Engine::Start(screens->ShowAsync<TextScreen, std::string>("TextScreen", "hello"));
    // No frame has run since Start, so the routine has already shown the screen within that call.
    auto* screen = dynamic_cast<TextScreen*>(screens->Top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->State, "hello");
    // The template loads, but its view is of another type; the routine has to find that out before
    // it touches the stack.
    auto refused = Engine::Start(screens->ShowAsync<TextScreen>("FadeScreen"));
    Frames(1);
    EXPECT_TRUE(refused.IsFaulted()) << "the template is not a TextScreen";
    EXPECT_EQ(screens->Top(), screen) << "the refused template changed nothing";
}

TEST_F(ViewStackTest, BottomBarTabsReplaceTheActiveScreenButNotTheGameSummary) {
    // Registers the type and the state for the key. The state given here is used when a tab is
    // opened without one.
    ScreenManager::SetBottomBarScreen<TextScreen, std::string>("TextScreen", std::string("default"));
    auto bottomBar = Services::ServiceLocator::Get<Services::BottomBarService>();
    ScreenView<>* home = screens->Show(Template("FadeScreen"));
    Seconds(0.6);
    auto homeLife = home->LifetimeTask();
    bottomBar->ShowScreen("Plain1");
    EXPECT_TRUE(homeLife.IsCompleted()) << "the replaced screen's lifetime ends";
    // Long enough for the old screen to leave and the new one to come in.
    Seconds(1.2);
    ASSERT_EQ(screens->Count(), 1);
    EXPECT_EQ(screens->ActiveScreen()->GetGameObject().Name(), "Plain1");

    bottomBar->ShowScreen("TextScreen");
    Seconds(1.2);
    auto* text = dynamic_cast<TextScreen*>(screens->ActiveScreen());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->State, "default");

    screens->Show(Template("GameSummaryScreen"));
    Seconds(0.6);
    // Taken while the summary is on top, to show that choosing a tab cancels the screen scope even
    // though the summary itself stays.
    auto token = Services::ServiceLocator::Get<Services::IScopedExecutionService>()->ScopeToken(
        Services::TaskScope::Screen);
    bottomBar->ShowScreen("Plain2");
    EXPECT_TRUE(token.IsCancellationRequested());
    Frames(1);
    EXPECT_EQ(screens->ActiveScreen()->GetGameObject().Name(), "GameSummaryScreen");
    // The chosen tab waits under the summary and will be revealed when the summary goes.
    EXPECT_EQ(screens->ViewAt(1)->GetGameObject().Name(), "Plain2");
    // The value holds an int and the screen was registered with a string, so the cast throws to
    // the caller.
    EXPECT_THROW(bottomBar->ShowScreen("TextScreen", std::any(42)), std::bad_any_cast);
}

TEST_F(ViewStackTest, ABottomBarStateOfTheWrongTypeLeavesTheStackAsItWas) {
    ScreenManager::SetBottomBarScreen<TextScreen, std::string>("TextScreen", std::string("default"));
    auto bottomBar = Services::ServiceLocator::Get<Services::BottomBarService>();
    ScreenView<>* home = screens->Show(Template("Plain1"));
    Seconds(0.6);
    // Has to be fetched before the failing call, as a token fetched later could belong to a new
    // scope.
    auto scope = Services::ServiceLocator::Get<Services::IScopedExecutionService>()->ScopeToken(
        Services::TaskScope::Screen);
    // The state is converted before the active screen is dismissed. In the other order the
    // exception would leave the player with an empty stack.
    EXPECT_THROW(bottomBar->ShowScreen("TextScreen", std::any(42)), std::bad_any_cast);
    Seconds(1.2);
    ASSERT_EQ(screens->Count(), 1);
    EXPECT_EQ(screens->ActiveScreen(), home) << "the active screen stays";
    EXPECT_TRUE(home->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(home->LifetimeTask().IsCompleted());
    EXPECT_FALSE(scope.IsCancellationRequested()) << "nothing was dismissed";
    // The right type still works.
    bottomBar->ShowScreen("TextScreen", std::any(std::string("tab")));
    Seconds(1.2);
    auto* text = dynamic_cast<TextScreen*>(screens->ActiveScreen());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->State, "tab");
}

TEST_F(ViewStackTest, ClearingDuringATransitionLeavesNoTweenOnADestroyedView) {
    // The loading screen hidden and the stack cleared at once (the fast
    // error road: the fade-out still runs when the screens go).
    screens->ShowLoading("Quorveling...");
    // Stops part of the way into the fade, so a transition is still running when the screen is
    // hidden and the stack cleared.
    Seconds(0.1);
    auto hidden = screens->HideLoading();
    screens->Clear();
    View* dialog = dialogs->Show(Template("FadeScreen"));
    Seconds(0.1);
    // The same for dialogs: dismissed while entering, so the leave has only just begun when Clear
    // destroys the view.
    dialog->Dismiss();
    dialogs->Clear();
    // Gives a tween left behind enough time to step and report its missing target.
    Seconds(1);
    EXPECT_EQ(CountLines("target has been destroyed"), 0);
    EXPECT_EQ(CountLines(Engine::LogLevel::Warning, ""), 0);
    EXPECT_EQ(screens->CurrentLoadingScreen(), nullptr);
}

TEST_F(ViewStackTest, TheBackKeyGoesToTheNewestViewAndDismissesOnlyWhenAllowed) {
    ScreenView<>* back = screens->Show(Template("BackScreen"));
    Seconds(0.6);
    ScreenView<>* plain = screens->Show(Template("Plain1"));
    Seconds(0.6);
    backKeyDown = true;
    Frames(2);
    // The key goes to the newest view alone. That one does not allow it, and the press is not
    // passed on to the screen below, which would.
    EXPECT_EQ(screens->Top(), plain) << "consumed, nothing dismissed";
    EXPECT_EQ(screens->Count(), 2);
    plain->Dismiss();
    Seconds(1.2);
    // With the plain screen gone, the one that allows the key is the newest and is dismissed.
    backKeyDown = true;
    Frames(2);
    EXPECT_TRUE(back->LifetimeTask().IsCompleted());
    EXPECT_TRUE(screens->Empty());
}

TEST_F(ViewStackTest, DismissingAScreenCancelsTheScreenScopeUnlessTurnedOff) {
    auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
    ScreenView<>* a = screens->Show(Template("Plain1"));
    Seconds(0.6);
    auto token = scopes->ScopeToken(Services::TaskScope::Screen);
    // The instance scope is keyed by the view's id, so it covers work that belongs to this one
    // screen.
    auto instance = scopes->ScopeToken(Services::TaskScope::Instance, a->GetInstanceID());
    a->Dismiss();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(instance.IsCancellationRequested());
    ScreenView<>* b = screens->Show(Template("Plain2"));
    b->EnableCancelScreenScope = false;
    Seconds(0.6);
    // The earlier token is already cancelled for good, so a fresh one is needed to see whether
    // this dismissal spares the scope.
    auto kept = scopes->ScopeToken(Services::TaskScope::Screen);
    b->Dismiss();
    EXPECT_FALSE(kept.IsCancellationRequested());
}

TEST_F(ViewStackTest, AViewDismissedDuringItsEnterTransitionIsNeverActivated) {
    Engine::Ref<View> a(dialogs->Show(Template("FadeScreen")));
    // Short enough to fall inside the enter transition, which the tests above find unfinished at
    // 0.25 seconds.
    Seconds(0.2);
    a->Dismiss();
    // The view still exists while it leaves, so it can be asked; the interrupted enter must not
    // initialize it or let it take the back key.
    EXPECT_FALSE(a->Initialized());
    EXPECT_FALSE(a->IsBackButtonListener());
    Seconds(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(dialogs->Empty());
}

}  // namespace
}  // namespace ViewsTest
