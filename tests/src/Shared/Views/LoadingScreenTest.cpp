/*
 * Follows a loading screen from its showing to its removal on the fixture's virtual time. Showing
 * again while one is open reuses it, and hiding hands back a completed task while the screen
 * itself still fades out, so the tests hold an Engine::Ref and run time on before they check that
 * it is gone. They also cover the report for a screen left open past ten seconds, the back key,
 * and the stack being emptied when a game is entered.
 */
#include <gtest/gtest.h>

#include "src/Shared/Services/Events.h"
#include "tests/src/Shared/Views/ViewsFixture.h"

namespace ViewsTest {
namespace {

using LoadingScreenTest = ViewsFixture;

const char* kFreeze = "LoadingScreen has been open for more than 10000";

TEST_F(LoadingScreenTest, ShowKeepAndHide) {
    std::vector<bool> visibility;
    auto sub = screens->OnLoadingScreenVisibilityChanged.Add([&](bool v) { visibility.push_back(v); });
    int shown = 0;
    LoadingScreen* first = screens->ShowLoading("Quorveling...", [&] { ++shown; });
    EXPECT_EQ(first->textElement->GetText(), "Quorveling...");
    Seconds(0.5);
    EXPECT_EQ(shown, 1);
    LoadingScreen* again = screens->ShowLoading("Reconnecting...", [&] { ++shown; });
    EXPECT_EQ(again, first) << "kept, not shown twice";
    EXPECT_EQ(shown, 2) << "the second onShow runs at once";
    EXPECT_EQ(screens->Count(), 1);
    screens->ChangeLoadingText("Almost there");
    EXPECT_EQ(first->textElement->GetText(), "Almost there");

    auto hidden = screens->HideLoading();
    EXPECT_TRUE(hidden.IsCompleted());
    auto twice = screens->HideLoading();
    EXPECT_TRUE(twice.IsCompleted());
    // One event per call, not per change: two calls to show and two to hide give true, true,
    // false, false.
    EXPECT_EQ(visibility, (std::vector<bool>{true, true, false, false}));
    EXPECT_FLOAT_EQ(first->TransitionDuration, 0.3f);
    Engine::Ref<LoadingScreen> ref(first);
    // Longer than the 0.3 s transition, so the fade has ended and the reference has gone null.
    Seconds(0.4);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(screens->HideLoading().IsCompleted()) << "none left: completed at once";
    Seconds(10);
    EXPECT_EQ(CountLines(kFreeze), 0) << "hidden before the check: nothing logged";
}

TEST_F(LoadingScreenTest, HidingRemovesItEvenUnderAnotherScreen) {
    LoadingScreen* loading = screens->ShowLoading("Loading");
    Seconds(0.5);
    ScreenView<>* above = screens->Show(Template("Plain1"));
    Seconds(0.6);
    Engine::Ref<LoadingScreen> ref(loading);
    screens->HideLoading();
    Seconds(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(screens->ActiveScreen(), above);
    EXPECT_EQ(screens->Count(), 1);
}

TEST_F(LoadingScreenTest, StillOpenAfterTenSecondsLogsOnceAtErrorOrAtWarnDuringAMatch) {
    // The check falls between 9.5 s and 10.5 s after showing. The hide at the end of the pass,
    // with 0.5 s for the fade, makes the second pass start with a new screen and a new count of
    // time.
    for (bool inMatch : {false, true}) {
        lines.clear();
        LoadingScreen::IsMatchRunning = [inMatch] { return inMatch; };
        screens->ShowLoading("Loading");
        Seconds(9.5);
        EXPECT_EQ(CountLines(kFreeze), 0);
        Seconds(1);
        EXPECT_EQ(CountLines(inMatch ? Engine::LogLevel::Warning : Engine::LogLevel::Error, kFreeze), 1);
        Seconds(30);
        EXPECT_EQ(CountLines(kFreeze), 1) << "reported once";
        screens->HideLoading();
        Seconds(0.5);
    }
}

TEST_F(LoadingScreenTest, BackKeyIsConsumedAndGameEnteredEmptiesTheStack) {
    screens->ShowLoading("Loading");
    Seconds(0.5);
    backKeyDown = true;
    Frames(2);
    EXPECT_NE(screens->CurrentLoadingScreen(), nullptr);

    bool willUnload = false;
    // The hook is static and captures a local by reference, so it is cleared right after the
    // dispatch, before willUnload goes out of scope.
    ScreenManager::MarkShellWillUnload = [&] { willUnload = true; };
    Services::ServiceLocator::Get<Services::IEventDispatchService>()->Dispatch(
        Services::Events::GameEntered{});
    ScreenManager::MarkShellWillUnload = nullptr;
    EXPECT_TRUE(willUnload);
    EXPECT_EQ(screens->ActiveScreen(), nullptr);
    EXPECT_TRUE(screens->HideLoading().IsCompleted());
    Frames(1);
    EXPECT_EQ(screens->CurrentLoadingScreen(), nullptr);
}

}  // namespace
}  // namespace ViewsTest
