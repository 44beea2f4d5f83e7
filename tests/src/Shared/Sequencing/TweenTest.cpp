/*
 * Steps tweens a known number of frames and compares progress, loop and completion events with
 * values worked out by hand. Durations are multiples of the 1/64 s frame, which keeps elapsed time
 * exact and lets many checks use plain equality. Callbacks write into locals of the test, so a
 * tween has to finish or be cancelled before those locals go away. The cases cover direction,
 * loops, zero length, rounding at the end of a pass, time limits, restarting, and callbacks on a
 * reused task object.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using Quorvel::Common::Utils::EaseType;
using SequencingTests::kFps;
using SequencingTests::kFrame;
using SequencingTests::SequencingTest;

namespace {
// The progress seen at every tick of a tween over 4 frames (so each frame
// moves a quarter), with the frame of each event.
struct Ticks {
    std::vector<float> progress;
    std::vector<long> loopsAt;
    long completedAt = -1;
    // The callbacks keep a pointer to this object, so it must stay in place until the tween is
    // over. The caller's 16 frames outlast the longest row, which ends at frame 12.
    void Attach(FutureRef<TweenTask<>> t) {
        t->OnTick([this, t] { progress.push_back(t->Progress()); });
        t->OnLoop([this] { loopsAt.push_back(static_cast<long>(Engine::Time::FrameCount())); });
        t->Then([this] { completedAt = static_cast<long>(Engine::Time::FrameCount()); });
    }
};
constexpr float kDuration = 4 * kFrame;
}  // namespace

// Loops, ping-pong and reverse, frame by frame.
TEST_F(SequencingTest, TweenPassesFollowLoopsLoopTypeAndDirection) {
    struct Row {
        const char* name;
        int loops;
        LoopType loopType;
        bool reversedAtStart;
        std::vector<float> progress;
        std::vector<long> loopsAt;
        long completedAt;
    } rows[] = {
        {"no loops", 0, LoopType::Restart, false, {0.25f, 0.5f, 0.75f, 1}, {}, 4},
        {"two restart loops: three forward passes",
         2,
         LoopType::Restart,
         false,
         {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1},
         {4, 8},
         12},
        {"one ping-pong loop: forward, then back to 0",
         1,
         LoopType::PingPong,
         false,
         {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0},
         {4},
         8},
        {"reversed with restart loops: every backward pass lasts the duration",
         1,
         LoopType::Restart,
         true,
         {0.75f, 0.5f, 0.25f, 0, 0.75f, 0.5f, 0.25f, 0},
         {4},
         8},
    };
    for (const auto& row : rows) {
        Ticks ticks;
        auto t = Tasks::Tween<int>(0, kDuration, nullptr);
        t->SetLoops(row.loops)->SetLoopType(row.loopType);
        // Reversing before the first frame makes the pass begin at the far end, so the first tick
        // reads 0.75 rather than 0.25.
        if (row.reversedAtStart) t->Reverse();
        ticks.Attach(t);
        // The rows share one clock, so recorded frame numbers are made relative to this point: a
        // loop at base + 4 is compared as 4.
        long base = static_cast<long>(Engine::Time::FrameCount());
        Frames(16);
        for (auto& l : ticks.loopsAt) l -= base;
        EXPECT_EQ(ticks.progress, row.progress) << row.name;
        EXPECT_EQ(ticks.loopsAt, row.loopsAt) << row.name;
        EXPECT_EQ(ticks.completedAt - base, row.completedAt) << row.name;
    }
}

// Two frames give two ticks near the start of the curve. The reversal must jump to elapsed 1 and
// add a third tick before returning, with no frame in between; the quadratic curve is 1 there.
TEST_F(SequencingTest, ReverseWithRestartAndImmediateTicksAtTheCurvesEndAtOnce) {
    std::vector<float> eased;
    auto t = Tasks::Tween<int>(0, 1, [&](int&, float e) { eased.push_back(e); });
    t->SetEase(EaseType::QuadEaseIn);
    Frames(2);
    t->Reverse(true, true);
    EXPECT_EQ(t->Elapsed(), 1);
    EXPECT_EQ(t->Progress(), 1);
    ASSERT_EQ(eased.size(), 3u);
    EXPECT_FLOAT_EQ(eased.back(), 1);
    t->Cancel();
}

// Three frames reach 0.75. Turning there leaves three frames of way back, not four: two bring the
// progress to 0.25 and the third ends the tween.
TEST_F(SequencingTest, ReverseWithoutRestartTurnsAtTheCurrentPoint) {
    auto t = Tasks::Tween<int>(0, kDuration, nullptr);
    Frames(3);
    t->Reverse(false);
    bool done = false;
    t->Then([&] { done = true; });
    Frames(2);
    EXPECT_FLOAT_EQ(t->Progress(), 0.25f);
    Frames(1);
    EXPECT_TRUE(done);
}

// Both tweens share the two counters, so 0 ticks and 2 completions after one frame clear each of
// them.
TEST_F(SequencingTest, ZeroDurationTweenAndEmptyTweenCompleteAtTheirBeginPassWithoutTicking) {
    int ticks = 0, done = 0;
    auto zero = Tasks::Tween<int>(0, 0, [&](int&, float) { ++ticks; });
    zero->Then([&] { ++done; });
    Tasks::EmptyTween()->OnTick([&] { ++ticks; })->Then([&] { ++done; });
    Frames(1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(done, 2);
}

// After 63 frames the value is 63/64, still below 1. The completion frame is compared without
// subtracting a base, so this test relies on the frame count starting at 0.
TEST_F(SequencingTest, OneSecondTweenTicksOneAndCompletesInTheSamePass) {
    float last = -1;
    long completedAt = 0;
    auto t = Tasks::Tween<int>(0, 1, [&](int&, float e) { last = e; });
    t->Then([&] { completedAt = static_cast<long>(Engine::Time::FrameCount()); });
    Frames(kFps - 1);
    EXPECT_LT(last, 1);
    Frames(1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(completedAt, kFps);
}

// Durations of whole frames whose reciprocal, multiplied back, falls short
// of 1: the pass still ends at the frame where Elapsed reaches Duration,
// forward (a transform tween, on the runner's fast path) and backward.
TEST_F(SequencingTest, APassEndsAtTheFrameElapsedReachesDurationWhateverItsReciprocal) {
    auto* mover = Engine::GameObject::Create("mover");
    for (int frames : {41, 47, 61, 82}) {
        SCOPED_TRACE(frames);
        const float duration = frames * kFrame;
        float last = -1;
        long completedAt = 0;
        const long start = static_cast<long>(Engine::Time::FrameCount());
        // This tween and the move below have the same duration, so both must be gone after exactly
        // this many frames; a pass that ended one frame late would leave a task active.
        auto t = Tasks::Tween<int>(0, duration, [&](int&, float e) { last = e; });
        t->Then([&] { completedAt = static_cast<long>(Engine::Time::FrameCount()) - start; });
        mover->GetTransform().SetLocalPosition({});
        Tasks::MoveToLocal(mover->GetTransform(), {1, 0, 0}, duration);
        Frames(frames);
        EXPECT_EQ(last, 1);
        EXPECT_EQ(completedAt, frames);
        EXPECT_EQ(mover->GetTransform().LocalPosition().x, 1);
        EXPECT_EQ(Tasks::ActiveTaskCount(), 0u);

        // Backward from the end: a ping-pong turn at the far end, then back to 0.
        int turns = 0;
        // Starts above the 0 to 1 range of the curve, so the first tick replaces it.
        float lowest = 2;
        auto back = Tasks::Tween<int>(0, duration, [&](int&, float e) { lowest = std::min(lowest, e); });
        back->SetLoops(1)->SetLoopType(LoopType::PingPong)->OnLoop([&] { ++turns; });
        // One pass out and one back: 41 frames per pass make 82 in all.
        Frames(2 * frames);
        EXPECT_EQ(turns, 1);
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(Tasks::ActiveTaskCount(), 0u);
    }
    Engine::GameObject::DestroyImmediate(mover);
}

TEST_F(SequencingTest, TimeLimitOfLoopingTweenIsComputedAtBeginAndStaysInfiniteWhenLoopsAreSetLater) {
    auto t = Tasks::Tween<int>(0, 1, nullptr);
    t->SetLoops(2);
    Frames(1);
    EXPECT_FLOAT_EQ(t->TimeExecutionLimit(), 4.5f);
    // With 20 loops the tween has 21 passes of 1 s, so the 10 s that follow go far beyond 4.5 s
    // while it is still running; no time-limit line may be logged, and the tween has to be
    // cancelled by hand.
    t->SetLoops(20);
    Frames(10 * kFps);
    EXPECT_EQ(CountLines("exceeding time limit"), 0);
    t->Cancel();
    // A negative loop count reads back as 0.
    auto slow = Tasks::Tween<int>(0, 1, nullptr)->SetLoops(-3);
    EXPECT_EQ(slow->Loops(), 0);
    slow->Cancel();
}

// The tween is still read after it has completed, and is handed back at the end by an explicit
// Recycle.
TEST_F(SequencingTest, RestartOnACompletedTweenDoesNothing) {
    auto t = Tasks::Tween<int>(0, kFrame, nullptr)->Forget();
    Frames(1);
    ASSERT_TRUE(t->IsComplete());
    static_cast<TweenTask<>*>(t.Get())->Restart();
    EXPECT_EQ(t->Progress(), 1);
    Tasks::Recycle(t);
}

TEST_F(SequencingTest, ScopedCompletionCallbacksRunFirstWithTheScopeAndNeverAfterACancel) {
    std::vector<std::string> order;
    auto t = Tasks::Tween<std::string>("scope", kFrame, nullptr);
    // The qualified call picks the base class's overload, which takes no scope. It is registered
    // first and still runs second.
    t->Future::Then([&] { order.push_back("plain"); });
    t->Then([&](std::string& s) { order.push_back("scoped:" + s); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"scoped:scope", "plain"}));

    order.clear();
    auto cancelled = Tasks::Tween<std::string>("other", 1, nullptr);
    cancelled->Then([&](std::string& s) { order.push_back(s); });
    cancelled->Cancel(false, true);
    auto next = Tasks::Tween<std::string>("next", kFrame, nullptr);
    // The next part proves something only if the new tween really occupies the cancelled one's
    // object: a scoped callback left behind there would fire when the new tween completes one
    // frame later.
    ASSERT_EQ(next.SlotIndex(), cancelled.SlotIndex());  // the same object
    Frames(2);
    EXPECT_TRUE(order.empty());
}
