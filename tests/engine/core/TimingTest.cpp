#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/core/Timing.h"

using namespace Engine;

TEST(RuntimeTest, SegmentsRunInOrderEachFrame) {
    TestHost host;
    std::vector<std::string> order;
    auto a = Runtime::OnPhase(Phase::Update).Add([&] { order.push_back("update"); });
    auto b = Runtime::OnPhase(Phase::LateUpdate).Add([&] { order.push_back("late"); });
    auto c = Runtime::OnPhase(Phase::SlowUpdate).Add([&] { order.push_back("slow"); });
    auto d = Runtime::OnPhase(Phase::EndOfFrame).Add([&] { order.push_back("end"); });
    host.RunFrames(1);
    // The first frame is at 1/60 s; the slow segment waits for 0.2 s.
    EXPECT_EQ(order, (std::vector<std::string>{"update", "late", "end"}));
}

TEST(RuntimeTest, SlowUpdateRunsEveryFifthOfASecond) {
    TestHost host;
    std::vector<std::int64_t> frames;
    auto s = Runtime::OnPhase(Phase::SlowUpdate).Add([&] { frames.push_back(Time::FrameCount()); });
    host.RunFor(1.0);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{12, 24, 36, 48, 60}));
}

TEST(RuntimeTest, TimeScaleSlowsScaledTimeOnly) {
    TestHost host;
    host.RunFor(1.0);
    Time::SetTimeScale(0.5);
    host.RunFor(1.0);
    EXPECT_NEAR(Time::GameTime(), 1.5, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);
}

namespace {
Task<void> Counter(int& n, double every) {
    for (;;) {
        ++n;
        co_await Timing::WaitForSeconds(every);
    }
}
}  // namespace

TEST(TimingTest, RoutineRunsFirstStepAtOnceThenOnItsWaits) {
    TestHost host;
    int n = 0;
    auto h = Timing::RunCoroutine(Counter(n, 0.5));
    EXPECT_EQ(n, 1);
    host.RunFor(1.0);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(h.IsRunning());
}

TEST(TimingTest, PauseResumeAndKill) {
    TestHost host;
    int n = 0;
    auto h = Timing::RunCoroutine(Counter(n, 0.1));
    host.RunFor(0.25);
    int before = n;
    Timing::PauseCoroutine(h);
    EXPECT_TRUE(Timing::IsAliveAndPaused(h));
    host.RunFor(1.0);
    EXPECT_EQ(n, before);
    Timing::ResumeCoroutine(h);
    host.RunFrames(1);
    EXPECT_EQ(n, before + 1);
    EXPECT_TRUE(Timing::KillCoroutine(h));
    EXPECT_FALSE(h.IsRunning());
    host.RunFor(1.0);
    EXPECT_EQ(n, before + 1);
    EXPECT_EQ(Timing::RunningCount(), 0u);
}

TEST(TimingTest, SlowUpdateRoutinesAndTagsAndWaitUntilDone) {
    TestHost host;
    int slow = 0;
    auto h = Timing::RunCoroutine(
        [](int& n) -> Task<void> {
            for (int i = 0; i < 3; ++i) {
                co_await Timing::WaitForOneFrame();
                ++n;
            }
        }(slow),
        Segment::SlowUpdate, "tagged");
    bool waited = false;
    Timing::RunCoroutine([](CoroutineHandle other, bool& w) -> Task<void> {
        co_await Timing::WaitUntilDone(other);
        w = true;
    }(h, waited));
    host.RunFor(0.41);
    EXPECT_EQ(slow, 2);
    EXPECT_FALSE(waited);
    host.RunFor(0.2);
    EXPECT_EQ(slow, 3);
    host.RunFrames(1);
    EXPECT_TRUE(waited);

    int m = 0;
    Timing::RunCoroutine(Counter(m, 0.1), Segment::Update, "group");
    Timing::RunCoroutine(Counter(m, 0.1), Segment::LateUpdate, "group");
    EXPECT_EQ(Timing::KillCoroutines("group"), 2);
}

TEST(TimingTest, RoutineCanKillItself) {
    TestHost host;
    int after = 0;
    CoroutineHandle self;
    self = Timing::RunCoroutine([](CoroutineHandle& me, int& a) -> Task<void> {
        co_await Timing::WaitForOneFrame();
        Timing::KillCoroutine(me);
        co_await Timing::WaitForOneFrame();
        ++a;
    }(self, after));
    host.RunFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}
