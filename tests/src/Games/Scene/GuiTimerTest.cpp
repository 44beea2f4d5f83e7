// The round timer on the virtual clock: the bar's shrink, the hurry sound
// and the alert of the pressure phase, the time-up sound and one end report
// per countdown.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "src/Games/Scene/GamePieceAnimation.h"
#include "src/Games/Scene/GuiTimer.h"
#include "tests/src/Games/Scene/SceneTestSupport.h"

using namespace Quorvel::Games::Common;
using SceneTests::SceneTest;

namespace {

// Fixture with a timer built by hand. The show animation scales AnimMover and the countdown scales
// the Bar below it, so neither overwrites the other's scale.
class TimerTest : public SceneTest {
protected:
    TimerTest() {
        root = Engine::GameObject::Create("Timer");
        auto* mover = Engine::GameObject::Create("AnimMover", root);
        bar = Engine::GameObject::Create("Bar", mover);
        timer = root->AddComponent<GuiTimer>();
        timer->parentAnimController = GamePieceAnimation::Attach(mover);
        timer->normalTimerParent = &bar->GetTransform();
        timer->timerHurrySFX = "Hurry";
        timer->timerExpiredSFX = "TimeUp";
        // The moment of the hurry sound depends on the clip's length, so the length is fixed here
        // at three seconds and no sound file is needed.
        timer->clipLength = [](const std::string& key) { return key == "Hurry" ? 3.0 : 0.0; };
        timer->raiseTimerComplete = [this] { ++completions; };
        // Called last, once the parts and callbacks it may use are set.
        timer->Init();
    }
    ~TimerTest() override { Engine::GameObject::DestroyImmediate(root); }

    float BarX() const { return bar->GetTransform().LocalScale().x; }
    // The alert is a flag on the animator, so it can be read without looking at the movement.
    bool Alerting() const { return timer->parentAnimController->myAnimator->GetBool("WaitChoice"); }

    Engine::GameObject* root;
    Engine::GameObject* bar;
    GuiTimer* timer;
    int completions = 0;
};

}  // namespace

TEST_F(TimerTest, ABarOnlyRoundShrinksForItsTimeThenReportsOnceWithoutASound) {
    // The values are milliseconds: the round's total, the bar time left and the length of the
    // pressure phase after the bar.
    timer->SetTimerValues(10000, 10000, 0);
    EXPECT_FLOAT_EQ(BarX(), 1);
    timer->BeginTimer();
    Seconds(5);
    EXPECT_NEAR(BarX(), 0.5f, 0.02f);
    // 9.98 seconds in, just short of the end. The next step crosses ten seconds, which pins the
    // report to the right moment within a few frames.
    Seconds(4.98);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(BarX(), 0);
    Seconds(0.05);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bar->GetTransform().LocalScale().x, timer->minBarSize.x);
    EXPECT_TRUE(OneShots().empty());
    // Keeps running past the end to show that the report is not repeated.
    Seconds(2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->timerEnabled);
}

TEST_F(TimerTest, APressureRoundHurriesWithTheAlertThenPlaysTimeUpAndReports) {
    // The bar covers the total without the pressure phase, 15000 - 5000 = 10000 ms, so ten seconds
    // left is a full bar.
    timer->SetTimerValues(15000, 10000, 5000);
    EXPECT_FLOAT_EQ(BarX(), 1);
    timer->BeginTimer();
    Seconds(7.9);  // 2.1 s of bar left: a 3 s hurry clip starts at 2 s
    EXPECT_TRUE(OneShots().empty());
    EXPECT_FALSE(Alerting());
    // 8.1 seconds in, just past the start of the hurry clip.
    Seconds(0.2);
    ASSERT_EQ(OneShots(), std::vector<std::string>{"Hurry"});
    EXPECT_TRUE(Alerting());
    Seconds(2);
    EXPECT_FLOAT_EQ(BarX(), timer->minBarSize.x) << "the bar is empty after its 10 s";
    Seconds(4.8);  // 14.9 s in
    EXPECT_EQ(completions, 0);
    // 15.05 seconds in, so the report waits for the pressure phase and does not come when the bar
    // is empty.
    Seconds(0.15);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"Hurry", "TimeUp"}));
    EXPECT_FALSE(Alerting()) << "the alert stops with the time-up";
    EXPECT_TRUE(timer->finishedTimer);
}

TEST_F(TimerTest, TheBarStartsAtTheShareOfTimeLeftAndNeverDividesByZero) {
    struct Row {
        // The bar is amount / (total - alert), held between 0 and 1: 4000 / (15000 - 5000) = 0.4.
        // When that length is zero or negative, as in 2000 - 5000, a round with time left starts
        // full.
        int total, amount, alert;
        float bar;
    } rows[] = {
        {15000, 4000, 5000, 0.4f},  // joining late
        {10000, 10000, 0, 1},       // a full bar
        {10000, 0, 5000, 0},        // no bar time left: empty at once
        {10000, -300, 0, 0},        //
        {5000, 3000, 5000, 1},      // the pressure phase is the whole round: no bar length
        {0, 2000, 0, 1},            // no round length at all
        {2000, 3000, 5000, 1},      // a pressure phase longer than the round
        {4000, 8000, 0, 1},         // more bar time than the bar: clamped
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.total << "/" << r.amount << "/" << r.alert);
        // Resets what the row before left behind, since all rows use the same timer.
        timer->Init();
        timer->SetTimerValues(r.total, r.amount, r.alert);
        EXPECT_NEAR(BarX(), r.bar, 1e-5f);
        EXPECT_TRUE(std::isfinite(BarX()));
        timer->BeginTimer();
        Frames(3);
        EXPECT_TRUE(std::isfinite(BarX()));
        EXPECT_LE(BarX(), 1.0f);
        EXPECT_GE(BarX(), 0.0f);
        timer->PauseTimer(false);
    }
}

// A record without a usable total (PossibleTimer missing, or shorter than the
// pressure phase) still gives a bar that empties over the time left.
TEST_F(TimerTest, TheBarShrinksWhenTheRoundHasNoTotal) {
    // Both totals give a negative bar length with a 5000 ms pressure phase. The bar then takes the
    // 4000 ms left as its length, so it is at one half after two seconds.
    for (int total : {0, 3000}) {
        SCOPED_TRACE(total);
        timer->Init();
        timer->SetTimerValues(total, 4000, 5000);
        EXPECT_NEAR(BarX(), 1, 1e-5f);
        timer->BeginTimer();
        Seconds(2);
        EXPECT_NEAR(BarX(), 0.5f, 0.02f) << "half the time left is gone";
        Seconds(2.1);
        EXPECT_NEAR(BarX(), 0, 1e-5f);
        timer->PauseTimer(false);
    }
}

TEST_F(TimerTest, ALaterRoundWithoutPressureStillReportsAfterAPressureRound) {
    // One second of bar and one of pressure, so this round ends at two seconds.
    timer->SetTimerValues(2000, 1000, 1000);
    timer->BeginTimer();
    Seconds(2.1);
    ASSERT_EQ(completions, 1);
    ASSERT_TRUE(timer->finishedTimer);
    // There is no Init between the rounds, so setting new values must itself clear the finished
    // state.
    timer->SetTimerValues(1000, 1000, 0);
    timer->BeginTimer();
    Seconds(1.1);
    EXPECT_EQ(completions, 2) << "the earlier round's time-up must not hold back this round's end";
}

TEST_F(TimerTest, PausingFreezesAndBeginResumesWhereItStopped) {
    timer->SetTimerValues(4000, 4000, 0);
    timer->BeginTimer();
    Seconds(1);
    timer->PauseTimer(true);
    const float frozen = BarX();
    Seconds(10);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(BarX(), frozen);
    EXPECT_FALSE(bar->ActiveSelf()) << "asked to hide the bar";
    // No new values are set, so the count goes on with the three seconds it had left.
    timer->BeginTimer();
    Seconds(3.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, ShowAnimationPlaysOnceAndReconnectSnapsToNeutral) {
    bool shown = false;
    timer->AnimateOn()->Then([&] { shown = true; });
    // Called while the first animation is still running, so the timer must remember that it has
    // been shown.
    timer->AnimateOn();
    EXPECT_EQ(timer->parentAnimController->RunningCount(Quorvel::Common::AnimationTriggers::AnimateIn), 1u)
        << "the second call plays nothing";
    Seconds(0.5);
    EXPECT_TRUE(shown);
    EXPECT_EQ(timer->parentAnimController->RunningCount(Quorvel::Common::AnimationTriggers::AnimateIn), 0u);
    timer->SetInstructions("Pick one");
    timer->SetTimerValues(15000, 10000, 5000);
    timer->BeginTimer();
    Seconds(9);
    // Nine seconds in, after the hurry sound has begun. Reconnecting stops the count, refills the
    // bar and clears the time left.
    timer->Reconnect();
    EXPECT_FALSE(timer->timerEnabled);
    EXPECT_FLOAT_EQ(BarX(), timer->maxBarSize.x);
    // The first child is AnimMover. Its zero scale hides the timer until it is shown again.
    EXPECT_FLOAT_EQ(root->GetChild(0)->GetTransform().LocalScale().x, 0);
    EXPECT_EQ(timer->timeRemaining, 0);
}
