// Awaiting a task from a coroutine: it resumes on completion (also a cancel
// with completion), never on a cancel without completion, a force-cancel or a
// failure; then the coroutine's frame is released (the sanitizer build checks
// that nothing leaks).

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Task.h"
#include "engine/core/Timing.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using Quorvel::Common::Sequencing::Extensions::Async::Async;
using SequencingTests::kFps;
using SequencingTests::SequencingTest;

namespace {

// Counts live coroutine frames of Awaiting: the guard lives in the frame.
struct FrameGuard {
    explicit FrameGuard(int& live) : live(live) { ++live; }
    ~FrameGuard() { --live; }
    int& live;
};

Engine::Task<void> Awaiting(FutureRef<> task, int& live, int& resumed) {
    FrameGuard guard(live);
    co_await Async(task);
    ++resumed;
}

// Awaits through an inner coroutine, so the abandoned chain has two frames.
Engine::Task<void> Inner(FutureRef<> task, int& live, int& resumed) {
    FrameGuard guard(live);
    co_await Async(task);
    ++resumed;
}
Engine::Task<void> Outer(FutureRef<> task, int& live, int& resumed) {
    FrameGuard guard(live);
    co_await Inner(task, live, resumed);
    ++resumed;
}

}  // namespace

TEST_F(SequencingTest, AwaitingResumesOnlyWhenTheTaskCompletes) {
    struct Row {
        const char* name;
        std::function<void(FutureRef<>)> end;  // how the awaited task ends, after frame 2
        int resumed;
    } rows[] = {
        {"runs to completion", [](FutureRef<>) {}, 1},
        {"cancel with completion", [](FutureRef<> t) { t->Cancel(true, true); }, 1},
        {"cancel without completion", [](FutureRef<> t) { t->Cancel(false, true); }, 0},
        {"cancel without notification", [](FutureRef<> t) { t->Cancel(false, false); }, 0},
        {"force-cancel of all tasks", [](FutureRef<>) { Tasks::KillActiveTasks(); }, 0},
        {"force-cancel by source file", [](FutureRef<>) { Tasks::KillActiveTasksForSource(); }, 0},
        {"failing step",
         [](FutureRef<> t) {
             static_cast<TweenTask<int>*>(t.Get())->OnTick([] { throw std::runtime_error("x"); });
         },
         0},
    };
    for (const auto& row : rows) {
        int live = 0, resumed = 0;
        auto task = Tasks::Tween<int>(0, 0.5f, nullptr);
        Engine::Spawn(Awaiting(task, live, resumed));
        EXPECT_EQ(live, 1);
        Frames(2);
        row.end(task);
        Frames(kFps);
        EXPECT_EQ(resumed, row.resumed) << row.name;
        EXPECT_EQ(live, 0) << row.name << ": the coroutine frame was not released";
        EXPECT_EQ(Engine::PendingSpawnCount(), 0u) << row.name;
    }
}

TEST_F(SequencingTest, AwaitingAForceCancelledTaskReleasesTheWholeChain) {
    int live = 0, resumed = 0;
    auto seq = Tasks::Sequence();
    seq->Append(Tasks::Wait(1))->Append(Tasks::Wait(1));
    Engine::Spawn(Outer(seq, live, resumed));
    EXPECT_EQ(live, 2);
    Frames(kFps / 2);
    Tasks::KillActiveTasks();
    Frames(kFps * 3);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(live, 0);
}

TEST_F(SequencingTest, AwaitingAWaitContinuesAfterAboutOneSecond) {
    int live = 0, resumed = 0;
    Engine::Spawn(Awaiting(Tasks::Wait(1), live, resumed));
    Frames(kFps - 1);
    EXPECT_EQ(resumed, 0);
    Frames(1);
    EXPECT_EQ(resumed, 1);
}

TEST_F(SequencingTest, AwaitingACompletedTaskContinuesAtOnceWhileTheObjectIsNotReused) {
    int live = 0, resumed = 0;
    auto t = Tasks::Immediate();
    Frames(1);
    ASSERT_TRUE(t.IsCompleted());
    Engine::Spawn(Awaiting(t, live, resumed));
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(live, 0);
}

TEST_F(SequencingTest, AwaitingATaskWhoseUseEndedWithoutCompletingNeverResumesAndLeaksNothing) {
    int live = 0, resumed = 0;
    auto t = Tasks::Wait(5);
    t->Cancel();
    Engine::Spawn(Awaiting(t, live, resumed));  // recycled, not reused
    auto reused = Tasks::Wait(0);
    ASSERT_EQ(reused.SlotIndex(),
              t.SlotIndex());  // the same object, handed out again before the abandoned frame is gone
    Frames(3);
    EXPECT_EQ(resumed, 0);  // the completion of the new use is not the awaited one's
    EXPECT_EQ(live, 0);
    Engine::Spawn(Awaiting(Tasks::Wait(0), live, resumed));
    Frames(1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(live, 0);
}

TEST_F(SequencingTest, AwaitingFromATimingRoutineIsReleasedWhenTheTaskIsForceCancelled) {
    int live = 0, resumed = 0;
    auto h = Engine::Timing::RunCoroutine(Awaiting(Tasks::Wait(5), live, resumed));
    Frames(2);
    Tasks::KillActiveTasks();
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(resumed, 0);
}

TEST_F(SequencingTest, ShuttingDownWithAnAwaitPendingLeaksNothing) {
    int live = 0, resumed = 0;
    Engine::Spawn(Awaiting(Tasks::Wait(5), live, resumed));
    Frames(1);
    Engine::Runtime::Init({true, kFps, 0.2});  // shuts the running one down first
    EXPECT_EQ(live, 0);
    EXPECT_EQ(resumed, 0);
}
