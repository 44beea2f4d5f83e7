/*
 * Checks the loop's phases, the clock and the routines of Timing, with a host that steps 60
 * simulated frames a second. RunCoroutine runs a routine up to its first wait before it returns;
 * from then on the routine goes on as the host runs frames, in the segment it was given. The
 * returned handle is what pauses, resumes, kills or awaits it. Routines report through references
 * to the test's locals, which the test reads between runs of frames.
 */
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
    // 0.2 s is 12 frames at 60 per second, so the 60 frames of one second hold five slow updates,
    // the first on frame 12 rather than at the start.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{12, 24, 36, 48, 60}));
}

TEST(RuntimeTest, TimeScaleSlowsScaledTimeOnly) {
    TestHost host;
    host.RunFor(1.0);
    Time::SetTimeScale(0.5);
    host.RunFor(1.0);
    // One second at full scale and one at half give 1.0 + 0.5 = 1.5 of game time, while the other
    // two clocks count both seconds whole.
    EXPECT_NEAR(Time::GameTime(), 1.5, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);
}

namespace {
// Counts before it waits, so n is one more than the number of waits that have ended. It has no end
// of its own: it runs until it is killed or its host goes.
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
    // Read before any frame has run, so this step was taken inside RunCoroutine. The next two come
    // at 0.5 s and 1.0 s, which makes 3.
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
    // The count so far is remembered rather than written out, as only the change after the pause
    // matters.
    int before = n;
    Timing::PauseCoroutine(h);
    EXPECT_TRUE(Timing::IsAliveAndPaused(h));
    host.RunFor(1.0);
    EXPECT_EQ(n, before);
    Timing::ResumeCoroutine(h);
    host.RunFrames(1);
    // The pause lasted as long as ten of the 0.1 s waits, yet resuming gives a single step: missed
    // steps are not made up.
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
                // On the slow segment one frame means one slow update, so the steps come about 0.2
                // s apart: two by 0.41 s and the third by 0.61 s.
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
    // The waiting routine is on another segment than the one it waits for, so it gets one more
    // frame to notice the end.
    host.RunFrames(1);
    EXPECT_TRUE(waited);

    int m = 0;
    Timing::RunCoroutine(Counter(m, 0.1), Segment::Update, "group");
    Timing::RunCoroutine(Counter(m, 0.1), Segment::LateUpdate, "group");
    // A tag reaches across segments: one routine is on Update and the other on LateUpdate, and
    // both are counted.
    EXPECT_EQ(Timing::KillCoroutines("group"), 2);
}

TEST(TimingTest, RoutineCanKillItself) {
    TestHost host;
    int after = 0;
    CoroutineHandle self;
    // The handle is taken by reference because it is assigned only once RunCoroutine has returned.
    // The wait for a frame comes first so that the assignment is done before the handle is read;
    // killing at once would use an empty handle.
    self = Timing::RunCoroutine([](CoroutineHandle& me, int& a) -> Task<void> {
        co_await Timing::WaitForOneFrame();
        Timing::KillCoroutine(me);
        // The kill comes from inside the running body, so this wait is where the routine stops for
        // good and the increment is never reached.
        co_await Timing::WaitForOneFrame();
        ++a;
    }(self, after));
    host.RunFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsRunning());
}

namespace {
enum class WaitKind { Seconds, Frame, Done };

struct PausedWaitCase {
    const char* name;
    Segment segment;
    WaitKind wait;
};

// One wait of the given kind, then a step.
Task<void> OneWaitThenStep(WaitKind kind, CoroutineHandle other, int& steps) {
    // Each branch waits exactly once, so a single step follows whatever the kind. The other
    // routine's handle matters only to Done.
    switch (kind) {
        case WaitKind::Seconds:
            co_await Timing::WaitForSeconds(0.1);
            break;
        case WaitKind::Frame:
            co_await Timing::WaitForOneFrame();
            break;
        case WaitKind::Done:
            co_await Timing::WaitUntilDone(other);
            break;
    }
    ++steps;
}
}  // namespace

// A paused match or dialog must not go on animating and counting down: each
// kind of wait, on each segment, ends while the routine is paused, and the
// routine takes its next step only once it is resumed.
TEST(TimingTest, APausedRoutineTakesNoStepUntilResumed) {
    const PausedWaitCase cases[] = {
        {"seconds on Update", Segment::Update, WaitKind::Seconds},
        {"one frame on Update", Segment::Update, WaitKind::Frame},
        {"another routine's end on Update", Segment::Update, WaitKind::Done},
        {"one frame on LateUpdate", Segment::LateUpdate, WaitKind::Frame},
        {"seconds on LateUpdate", Segment::LateUpdate, WaitKind::Seconds},
        {"seconds on SlowUpdate", Segment::SlowUpdate, WaitKind::Seconds},
        {"one frame on SlowUpdate", Segment::SlowUpdate, WaitKind::Frame},
        {"another routine's end on SlowUpdate", Segment::SlowUpdate, WaitKind::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        // Ends by itself after 0.1 s, well inside the pause, so the Done cases too have a wait
        // that is over before the routine is resumed.
        auto other = Timing::RunCoroutine([]() -> Task<void> { co_await Timing::WaitForSeconds(0.1); }());
        int steps = 0;
        auto h = Timing::RunCoroutine(OneWaitThenStep(c.wait, other, steps), c.segment);
        // The routine has already run up to its wait inside RunCoroutine, so the pause always
        // falls during the wait.
        Timing::PauseCoroutine(h);
        // Long enough for every wait to have ended and every segment to have
        // run several times.
        host.RunFor(1.0);
        EXPECT_FALSE(other.IsRunning());
        EXPECT_EQ(steps, 0);
        EXPECT_TRUE(Timing::IsAliveAndPaused(h));
        Timing::ResumeCoroutine(h);
        // Longer than the 0.2 s between slow updates, so a routine on the slow segment is sure of
        // a turn.
        host.RunFor(0.25);
        EXPECT_EQ(steps, 1);
        EXPECT_FALSE(h.IsRunning());
        Timing::KillAllCoroutines();
    }
}

// Two waits of one routine end on the same frame (the children of a WhenAll)
// and the first to go on pauses the routine: the other holds until the
// routine is resumed.
TEST(TimingTest, ARoutinePausedByOneOfItsWaitsHoldsItsOtherReadyWaits) {
    TestHost host;
    std::vector<std::string> ran;
    CoroutineHandle self;
    auto child = [](const char* name, bool pauses, CoroutineHandle& me,
                    std::vector<std::string>& log) -> Task<void> {
        // Besides making both children ready on the same frame, this wait lets the handle be
        // assigned before the pauser reads it.
        co_await Timing::WaitForSeconds(0.1);
        log.emplace_back(name);
        if (pauses) Timing::PauseCoroutine(me);
    };
    self = Timing::RunCoroutine(
        [](auto makeChild, CoroutineHandle& me, std::vector<std::string>& log) -> Task<void> {
            std::vector<Task<void>> kids;
            // The order matters: the pauser is started first and so goes on first. With the two
            // swapped, the other child would have logged before the pause.
            kids.push_back(makeChild("pauser", true, me, log));
            kids.push_back(makeChild("held", false, me, log));
            co_await WhenAll(std::move(kids));
            log.emplace_back("joined");
        }(child, self, ran));
    host.RunFor(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"pauser"}));
    EXPECT_TRUE(Timing::IsAliveAndPaused(self));
    Timing::ResumeCoroutine(self);
    // Two frames leave room for the held child to finish and for the routine to go on after the
    // join.
    host.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"pauser", "held", "joined"}));
    EXPECT_FALSE(self.IsRunning());
}
