/*
 * Tests the life of a pooled task: made, begun at a later pass, stepped, then completed or
 * cancelled, and its object recycled for another use. Frames drives the passes, Trace records
 * which listeners ran and in what order, and ProbeTask throws on demand to reach the error paths.
 * Many tests compare SlotIndex to prove that two uses share one object, since the checks on stale
 * callbacks and references mean nothing otherwise. CountLines counts the log lines that hold a
 * given text.
 */
#include <gtest/gtest.h>

#include "engine/core/Cancellation.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using namespace Quorvel::Common::Sequencing;
using SequencingTests::SequencingTest;

namespace {

// Records the order of a task's listeners.
struct Trace {
    // The listeners capture this Trace by address, so it must outlive any callback of the task it
    // is attached to.
    std::vector<std::string> events;
    void Attach(FutureRef<> t) {
        t->OnStarted([this] { events.push_back("start"); });
        t->Then([this] { events.push_back("complete"); });
        t->OnCanceled([this](bool c) { events.push_back(c ? "cancel(true)" : "cancel(false)"); });
    }
    std::string Joined() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : ",") + e;
        return s;
    }
};

// A task whose steps can be told to fail.
class ProbeTask final : public Future {
public:
    void Init() { Future::Init(); }
    void MoveNext() override {
        // Counted before the throw, so a failing step is counted too.
        ++steps;
        if (throwOnStep) throw std::runtime_error("step failed");
    }
    void Begin() override {
        // The base call comes first and runs the start callbacks, so a failing begin still leaves
        // \"start\" in the trace.
        Future::Begin();
        if (throwOnBegin) throw std::runtime_error("begin failed");
    }
    std::string_view TypeName() const override { return "ProbeTask"; }
    int steps = 0;
    bool throwOnStep = false;
    bool throwOnBegin = false;
};

}  // namespace

TEST_F(SequencingTest, BeginNeverRunsInTheFrameTheTaskWasMade) {
    Trace trace;
    auto wait = Tasks::Wait(1);
    trace.Attach(wait);
    EXPECT_EQ(trace.Joined(), "");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "start");
}

// The pass that begins a task also counts a frame for it, so two seconds take exactly 2 * kFps
// passes: not done after one fewer, done at the last.
TEST_F(SequencingTest, WaitCompletesAtTheFirstPassThatCountedItsDurationWithoutLimitWarning) {
    bool done = false;
    Tasks::Wait(2)->Then([&] { done = true; });
    Frames(2 * SequencingTests::kFps - 1);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(CountLines("exceeding time limit"), 0);
}

// A negative duration is treated like zero: both waits finish within one pass instead of running
// on or failing.
TEST_F(SequencingTest, WaitOfZeroOrLessCompletesAtItsBeginPass) {
    int done = 0;
    Tasks::Wait(0)->Then([&] { ++done; });
    Tasks::Wait(-1)->Then([&] { ++done; });
    Frames(1);
    EXPECT_EQ(done, 2);
}

// The listeners a cancel runs, by its two flags (a forced cancel runs none).
TEST_F(SequencingTest, CancelRunsTheListenersItsFlagsName) {
    struct Case {
        bool shouldComplete, shouldNotify;
        const char* expected;
    } cases[] = {
        {true, true, "start,cancel(true),complete"},
        {false, true, "start,cancel(false)"},
        {true, false, "start,complete"},
        {false, false, "start"},
    };
    for (const auto& c : cases) {
        Trace trace;
        auto wait = Tasks::Wait(10);
        trace.Attach(wait);
        Frames(1);
        wait->Cancel(c.shouldComplete, c.shouldNotify);
        // Further passes after the cancel show that no listener runs late or twice.
        Frames(2);
        EXPECT_EQ(trace.Joined(), c.expected) << c.shouldComplete << c.shouldNotify;
    }
}

// The object goes back to the pool before its completion callbacks run, so a callback that makes a
// task of the same class can be given that very object. Code in such a callback must not use the
// finished task through its reference.
TEST_F(SequencingTest, CompletionCallbacksRunAfterCleanupAndMayReceiveTheSameObject) {
    auto first = Tasks::Immediate();
    FutureRef<> second;
    bool wasValid = true;
    first->Then([&] {
        wasValid = static_cast<bool>(first);
        second = Tasks::Immediate();
    });
    Frames(1);
    EXPECT_FALSE(wasValid);                            // recycled before its callbacks ran
    EXPECT_EQ(second.SlotIndex(), first.SlotIndex());  // the same object
}

TEST_F(SequencingTest, ARecycledObjectNeverGetsTheCallbacksOrCancelsOfItsFormerUse) {
    auto a = Tasks::Wait(10);
    FutureRef<> oldUse = a;
    int staleCompletes = 0;
    a->Then([&] { ++staleCompletes; });
    // With both flags off the cancel runs no listener and only frees the object for the next Wait.
    a->Cancel(false, false);  // recycled
    auto b = Tasks::Wait(0.5f);
    ASSERT_EQ(b.SlotIndex(), a.SlotIndex());  // the pool handed out the same object
    // The use id tells the two uses of one object apart, which is why the kept reference yields
    // null although the object is live again.
    EXPECT_NE(b->UseId(), oldUse.UseId());
    EXPECT_EQ(oldUse.Get(), nullptr);
    // A second cancel meant for the former use, through its kept reference.
    if (auto* stale = oldUse.Get()) stale->Cancel();
    bool newDone = false;
    b->Then([&] { newDone = true; });
    // One second of frames, twice what the new wait needs, so the old callback would have had its
    // chance to run as well.
    Frames(SequencingTests::kFps);
    EXPECT_TRUE(newDone);
    EXPECT_EQ(staleCompletes, 0);
}

TEST_F(SequencingTest, SecondCancelOnARecycledTaskDoesNothing) {
    Trace trace;
    auto wait = Tasks::Wait(10);
    trace.Attach(wait);
    // The raw pointer bypasses the check made by the reference, so the second Cancel reaches the
    // idle object and must be ignored there.
    Future* object = wait.Get();
    wait->Cancel(false, true);
    EXPECT_FALSE(wait);  // recycled: the reference no longer gives the object
    object->Cancel(true, true);
    EXPECT_EQ(trace.Joined(), "cancel(false)");
}

TEST_F(SequencingTest, ThenAfterTheTaskEndedNeverRunsAndTheNextUseStartsEmpty) {
    auto t = Tasks::Immediate();
    Future* object = t.Get();
    Frames(1);
    bool late = false;
    // Registers on the idle object through the raw pointer. If the callback were stored, it would
    // run when the next use of the object completes.
    object->Then([&] { late = true; });
    auto again = Tasks::Immediate();
    ASSERT_EQ(again.SlotIndex(), t.SlotIndex());  // the same object
    Frames(2);
    EXPECT_FALSE(late);
}

TEST_F(SequencingTest, ForgottenTaskStaysValidAndIsRecycledOnceByItsOwner) {
    // Forget hands recycling over to the caller: the completed task stays valid and out of the
    // pool until Recycle is called. That must happen once, as a second call is logged and leaves
    // the idle count as it was.
    auto t = Tasks::Immediate()->Forget();
    Frames(1);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsValid());
    std::size_t idle = Tasks::IdleCount();
    Tasks::Recycle(t);
    EXPECT_EQ(Tasks::IdleCount(), idle + 1);
    EXPECT_EQ(CountLines("Attempting to Recycle an invalid task."), 0);
    Tasks::Recycle(t);
    EXPECT_EQ(CountLines("Attempting to Recycle an invalid task."), 1);
    EXPECT_EQ(Tasks::IdleCount(), idle + 1);
}

TEST_F(SequencingTest, PoolKeepsAtMostTenIdleTasksPerClass) {
    // All 15 are alive together, so each needs its own object, and those beyond the pool's limit
    // are not kept when they complete.
    for (int i = 0; i < 15; ++i) Tasks::Immediate();
    Frames(1);
    EXPECT_EQ(Tasks::IdleCount(), Tasks::POOL_SIZE_PER_CLASS);
}

TEST_F(SequencingTest, AfterFlushCacheOnlyClassesHandedOutSinceKeepAQueue) {
    auto forgotten = Tasks::Wait(0)->Forget();
    Frames(1);
    Tasks::FlushCache();
    EXPECT_EQ(Tasks::IdleCount(), 0u);
    Tasks::Recycle(forgotten);  // no queue for WaitTask: dropped
    EXPECT_EQ(Tasks::IdleCount(), 0u);
    // Handing out an Immediate gives its class a queue again, so this one is kept on completion,
    // unlike the forgotten wait.
    Tasks::Immediate();
    Frames(1);
    EXPECT_EQ(Tasks::IdleCount(), 1u);
}

TEST_F(SequencingTest, TimeLimitWarningComesOncePerUse) {
    auto wait = Tasks::WaitUntil<int>(0, [](int&, float) { return false; });
    // Twelve seconds is more than twice the limit of 5, so a warning repeated per frame or per
    // interval would be counted more than once.
    Frames(12 * SequencingTests::kFps);
    EXPECT_EQ(CountLines("Task exceeding time limit 5."), 1);
    wait->Cancel();
}

TEST_F(SequencingTest, CancelledTokenEndsTheTaskWithNotificationAndIsNotCarriedIntoTheNextUse) {
    Engine::CancellationTokenSource scope;
    auto wait = Tasks::Wait(10);
    wait->SetCancellationToken(scope.Token());
    Trace trace;
    trace.Attach(wait);
    Frames(2);
    // Cancelling the source does not end the task by itself here; the frame that follows lets the
    // task notice it.
    scope.Cancel();
    Frames(1);
    EXPECT_EQ(trace.Joined(), "start,cancel(false)");
    EXPECT_EQ(CountLines("Task Exception"), 0);  // a cancellation is not logged
    auto next = Tasks::Wait(0);
    ASSERT_EQ(next.SlotIndex(), wait.SlotIndex());  // the same object
    // If the token stayed on the object, the next use would start out already cancelled.
    EXPECT_FALSE(next->CancellationToken().CanBeCanceled());
}

// An exception from MoveNext does not escape the pass. The task is cancelled without completing,
// its cancel listener hears false, and the single log line after three frames shows that it was
// not stepped again.
TEST_F(SequencingTest, FailingStepIsLoggedAsWarningAndCancelsWithNotification) {
    auto probe = Tasks::Get<ProbeTask>();
    probe->Init();
    probe->throwOnStep = true;
    Trace trace;
    trace.Attach(probe);
    Frames(3);
    EXPECT_EQ(trace.Joined(), "start,cancel(false)");
    EXPECT_EQ(CountLines("Task Exception: step failed"), 1);
    EXPECT_EQ(CountLines("Type: ProbeTask"), 1);
}

TEST_F(SequencingTest, StartCallbacksKeepTheirListWhenOneAddsACallbackOrEndsTheTask) {
    // A callback that adds another: both stay, in order, for the next start.
    {
        auto probe = Tasks::Get<ProbeTask>();
        probe->Init();
        std::vector<std::string> runs;
        bool added = false;
        probe->OnStarted([&, p = probe] {
            runs.push_back("first");
            if (!added) p->OnStarted([&] { runs.push_back("added"); });
            added = true;
        });
        probe->OnStarted([&] { runs.push_back("second"); });
        // Begin is called directly, not through a frame, so the callbacks run at once and the list
        // can be checked between two starts.
        probe->Begin();
        EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
        probe->Begin();
        // The callback added during the first start runs only from the second one on, after those
        // already registered.
        EXPECT_EQ(runs, (std::vector<std::string>{"first", "second", "first", "second", "added"}));
        probe->Cancel();
    }
    // A callback that ends the task: the ones taken with it still run, and
    // none is put back on the ended task.
    {
        auto probe = Tasks::Get<ProbeTask>();
        probe->Init();
        ProbeTask* object = probe.Get();
        int ran = 0;
        probe->OnStarted([&, p = probe] {
            ++ran;
            p->Cancel();
        });
        probe->OnStarted([&] { ++ran; });
        probe->Begin();
        EXPECT_EQ(ran, 2);
        EXPECT_FALSE(probe);  // ended and back in the pool
        // Begins the ended object through its raw pointer: a callback put back on it would raise
        // the count to 3.
        object->Begin();
        EXPECT_EQ(ran, 2);
    }
}

// Unlike a failing step, a failing begin skips the cancel listener, so the trace ends at
// \"start\".
TEST_F(SequencingTest, FailingBeginIsLoggedAsErrorAndCancelsWithoutNotification) {
    auto probe = Tasks::Get<ProbeTask>();
    probe->Init();
    probe->throwOnBegin = true;
    Trace trace;
    trace.Attach(probe);
    // Idle in the pool afterwards (its class's queue has room), so still readable.
    ProbeTask* object = probe.Get();
    Frames(3);
    EXPECT_EQ(trace.Joined(), "start");
    EXPECT_FALSE(probe);  // cancelled and recycled
    // The task ended in Begin, so no MoveNext followed it.
    EXPECT_EQ(object->steps, 0);
    EXPECT_EQ(CountLines("Begin Task Exception: begin failed"), 1);
}

// The exception is caught and logged, but it ends the round of callbacks: those registered after
// the throwing one are lost. A callback that others depend on must therefore not throw.
TEST_F(SequencingTest, ThrowingCompletionCallbackIsLoggedAndTheOthersAreDropped) {
    auto t = Tasks::Immediate();
    bool second = false;
    t->Then([] { throw std::runtime_error("boom"); });
    t->Then([&] { second = true; });
    Frames(1);
    EXPECT_EQ(CountLines("OnComplete invoke error:"), 1);
    EXPECT_FALSE(second);
}

TEST_F(SequencingTest, InitialisingARunningTaskFails) {
    auto wait = Tasks::Wait(5);
    // No frame has passed, so a task counts as initialised from the moment it is made, not from
    // its begin.
    EXPECT_THROW(wait->Init(1), Quorvel::Common::QuorvelException);
    wait->Cancel();
}

TEST_F(SequencingTest, PausedTaskRunsNoStepAndCountsNoTime) {
    int starts = 0;
    auto wait = Tasks::Wait(0.5f);
    wait->OnStarted([&] { ++starts; });
    // Paused before its first pass, the task does not even begin, so the start callback waits
    // until Resume.
    wait->Pause();
    Frames(SequencingTests::kFps);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(wait->Elapsed, 0);
    wait->Resume();
    Frames(1);
    EXPECT_EQ(starts, 1);
    // The second spent paused is not made up for: one frame after Resume, exactly one frame is
    // counted.
    EXPECT_FLOAT_EQ(wait->Elapsed, SequencingTests::kFrame);
    wait->Cancel();
}

TEST_F(SequencingTest, VerboseOffLogsNothingButForceCancelAlwaysLogs) {
    auto wait = Tasks::Wait(5);
    Frames(1);
    wait->Pause();
    wait->Resume();
    Frames(1);
    EXPECT_TRUE(lines.empty());
    // The forced cancel is logged while everything before it stayed silent, so its line does not
    // depend on the verbose setting.
    Tasks::KillActiveTasks();
    EXPECT_EQ(CountLines("Task force cancelled:"), 1);
    Quorvel::Common::Config::ApplicationConfig::Init();
    ASSERT_NE(Quorvel::Common::Config::ApplicationConfig::Instance(), nullptr);
    Quorvel::Common::Config::ApplicationConfig::Instance()->SetIsVerboseLoggingEnabled(true);
    auto other = Tasks::Wait(5);
    Frames(1);
    other->Pause();
    other->Cancel();
    // Verbose logging is switched off and the config reset, so that the setting does not leak into
    // other tests.
    Quorvel::Common::Config::ApplicationConfig::Instance()->SetIsVerboseLoggingEnabled(false);
    Quorvel::Common::Config::ApplicationConfig::ResetForTests();
    EXPECT_EQ(CountLines("Task began:"), 1);
    EXPECT_EQ(CountLines("Task paused:"), 1);
    EXPECT_EQ(CountLines("Task cancelled:"), 1);
}

TEST_F(SequencingTest, LoggingMetadataNamesTypeMemberFileAndLine) {
    // The line number is taken from the statement directly below, so these two lines must stay
    // adjacent. TestBody is the method GoogleTest generates around the body of a test.
    auto wait = Tasks::Wait(5);
    const int line = __LINE__ - 1;
    std::string meta = wait->GetLoggingMetaData();
    EXPECT_EQ(meta, "\nType: WaitTask\nMember Name: TestBody\nFile Path: " + std::string(__FILE__) + " at " +
                        std::to_string(line));
    wait->Cancel();
}
