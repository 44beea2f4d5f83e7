/*
 * Runs coroutine tasks on a simulated 60 frames per second clock and checks when they resume, how
 * their results, errors and cancellation reach the caller, and when their frames are destroyed. A
 * test makes a TestHost first where the loop is needed, then starts work in one of three ways. Run
 * steps frames until the task ends and gives back its result or rethrows its error, Start gives a
 * completion to poll between frames, and Spawn leaves the task to the loop, counted by
 * PendingSpawnCount. Small coroutines at namespace scope or in lambdas supply the chains to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TestHost.h"
#include "engine/core/Timing.h"

using namespace Engine;

namespace {

// The time is read after the wait, so the result is the moment of resumption, not the delay asked
// for. If the token is cancelled the await throws and no time is returned.
Task<double> WaitAndReport(int ms, CancellationToken token = {}) {
    co_await Delay(ms, token);
    co_return Time::RealtimeSinceStartup();
}

Task<int> Add(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

// Each level stays suspended while the one below it runs, so Chain(20000) has 20001 frames alive
// at its deepest. The zeros and ones add up on the way back: Chain(2) gives 0, then 1, then 2.
Task<int> Chain(int depth) {
    if (depth == 0) co_return 0;
    int r = co_await Chain(depth - 1);
    co_return r + 1;
}

// Suspends its coroutine for good: the handle is not stored for a later resume, and the chain is
// handed to Abandon instead. The template parameter lets it be awaited under whatever promise type
// the coroutine has.
struct NeverAwaiter {
    bool await_ready() { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Abandon(detail::PromiseOf(h));
    }
    void await_resume() {}
};

}  // namespace

TEST(TaskTest, DelayResumesAfterExactAppTime) {
    TestHost host;
    double resumedAt = host.Run(WaitAndReport(2500));
    // 150 frames at 60 fps: the first frame at or after 2.5 s is 2.5 s itself.
    EXPECT_DOUBLE_EQ(resumedAt, 2.5);
    // The frame count pins the exact frame: a wait that ended one frame late would give 151.
    EXPECT_EQ(Time::FrameCount(), 150);
}

TEST(TaskTest, ResultsFlowThroughAwaitChains) {
    TestHost host;
    EXPECT_EQ(host.Run(Add(2, 3)), 5);
    // A deep chain completes by symmetric transfer, without growing the stack.
    EXPECT_EQ(host.Run(Chain(20000)), 20000);
}

TEST(TaskTest, CancellingADelayThrowsOperationCanceled) {
    TestHost host;
    CancellationTokenSource cts;
    auto done = Start(WaitAndReport(10000, cts.Token()));
    host.RunFor(1.0);
    EXPECT_FALSE(done.IsCompleted());
    cts.Cancel();
    // The waiter gets one frame to go on after Cancel before its state is read.
    host.RunFrames(1);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_TRUE(done.IsCanceled());
    EXPECT_THROW(done.Result(), OperationCanceledException);
}

TEST(TaskTest, AlreadyCancelledTokenEndsAtOnce) {
    TestHost host;
    CancellationTokenSource cts;
    cts.Cancel();
    // No frame is run before the check, so the cancellation must end the task inside Start itself.
    auto done = Start(WaitAndReport(10000, cts.Token()));
    EXPECT_TRUE(done.IsCanceled());
}

TEST(TaskTest, CancelAfterAndLinkedSources) {
    TestHost host;
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({a.Token(), b.Token()});
    bool called = false;
    auto reg = linked.Token().Register([&] { called = true; });
    // The checks at 0.4 s and 0.6 s lie on either side of this 0.5 s deadline. Cancellation passes
    // from b to the linked source, and must not pass on to a.
    b.CancelAfter(500);
    host.RunFor(0.4);
    EXPECT_FALSE(linked.IsCancellationRequested());
    host.RunFor(0.2);
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_TRUE(called);
    EXPECT_FALSE(a.IsCancellationRequested());
}

TEST(TaskTest, DisposedRegistrationNeverRuns) {
    CancellationTokenSource cts;
    int calls = 0;
    {
        // Leaving the scope destroys the registration and so withdraws its callback. The two
        // callbacks add 1 and 10, so the sum tells which ran: 11 would mean both.
        auto reg = cts.Token().Register([&] { ++calls; });
    }
    auto kept = cts.Token().Register([&] { calls += 10; });
    cts.Cancel();
    EXPECT_EQ(calls, 10);
}

TEST(TaskTest, TaskCompletionSourceResumesOnTheLoopNotInline) {
    TestHost host;
    TaskCompletionSource<int> tcs;
    int seen = 0;
    // The state comes in as parameters, which live in the coroutine's frame; a capture would live
    // in the lambda object, which may be gone by the time the body resumes. The completion source
    // is taken by value, and its copies share one result.
    auto waiter = [](TaskCompletionSource<int> t, int& out) -> Task<void> { out = co_await t; };
    Spawn(waiter(tcs, seen));
    tcs.SetResult(7);
    EXPECT_EQ(seen, 0);  // not resumed inside SetResult
    host.RunFrames(1);
    EXPECT_EQ(seen, 7);
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailure) {
    TestHost host;
    std::vector<Task<double>> tasks;
    tasks.push_back(WaitAndReport(100));
    tasks.push_back(WaitAndReport(300));
    // Results keep the order of the tasks, so times[1] belongs to the 300 ms wait. The tolerance
    // is one frame.
    auto times = host.Run(WhenAll(std::move(tasks)));
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1], 0.3, 1.0 / 60);

    auto failing = []() -> Task<void> {
        co_await Delay(50);
        throw std::runtime_error("boom");
    };
    std::vector<Task<void>> vs;
    vs.push_back(failing());
    vs.push_back([]() -> Task<void> { co_await Delay(200); }());
    EXPECT_THROW(host.Run(WhenAll(std::move(vs))), std::runtime_error);
}

TEST(TaskTest, UnhandledSpawnErrorIsLoggedAndCancellationIsNot) {
    TestHost host;
    // The error below is expected, so it is kept off stderr. The echo is turned on again before
    // the ASSERT, which could leave the test early.
    Log::SetEchoToStderr(false);
    std::vector<std::string> lines;
    auto sub = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Exception) lines.emplace_back(e.text);
    });
    // This must stay directly above the Spawn: the log entry is expected to name the line of that
    // call.
    const int spawnedAt = __LINE__ + 1;
    Spawn([]() -> Task<void> {
        co_await NextFrame();
        throw std::runtime_error("lost");
    }());
    Spawn([]() -> Task<void> {
        co_await NextFrame();
        throw OperationCanceledException();
    }());
    host.RunFrames(2);
    Log::SetEchoToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("lost"), std::string::npos);
    EXPECT_NE(lines[0].find("Unhandled error of asynchronous operation"), std::string::npos);
    // Where it was spawned: this file and line, put into words only now.
    EXPECT_NE(lines[0].find("TaskTest.cpp:" + std::to_string(spawnedAt) + ")"), std::string::npos)
        << lines[0];
}

// Frames of ended coroutines are kept for reuse within the pool's bound,
// however many end at once.
TEST(TaskTest, FreedFramesAreKeptWithinTheirBound) {
    TestHost host;
    constexpr int kChains = 2000;  // about 2 MB of frames, well over the bound
    TaskCompletionSource<void> go;
    int finished = 0;
    auto chain = [](TaskCompletionSource<void> wait, int& done) -> Task<void> {
        std::array<char, 900> scratch{};  // a frame of about a kilobyte
        co_await wait;
        // Reading the array after the await keeps it alive across the suspension, and so in the
        // frame. Its elements are all zero, so each chain adds 1.
        done += scratch[static_cast<std::size_t>(done) % scratch.size()] == 0 ? 1 : 0;
    };
    for (int i = 0; i < kChains; ++i) Spawn(chain(go, finished));
    go.SetResult();
    host.RunFrames(2);
    EXPECT_EQ(finished, kChains);
    EXPECT_GT(detail::PooledFrameBytes(), 0u);
    EXPECT_LE(detail::PooledFrameBytes(), 512u * 1024u);
}

// The host has a scope of its own so that its destructor runs while the task still waits: three
// frames are 0.05 s of a 100 s delay. The flag is declared outside because the frame refers to it.
TEST(TaskTest, ShutdownDestroysPendingChainsWithoutResumingThem) {
    bool after = false;
    {
        TestHost host;
        Spawn([](bool& flag) -> Task<void> {
            co_await Delay(100000);
            flag = true;
        }(after));
        host.RunFrames(3);
        EXPECT_EQ(PendingSpawnCount(), 1u);
    }
    EXPECT_FALSE(after);
    EXPECT_EQ(PendingSpawnCount(), 0u);
}

TEST(TaskTest, AbandonedChainIsDestroyedAndNeverResumed) {
    TestHost host;
    struct Probe {
        bool* destroyed;
        ~Probe() { *destroyed = true; }
    };
    bool resumed = false, destroyed = false;
    auto inner = [](bool& r, bool& d) -> Task<void> {
        // Lives in the inner frame across the await, so its destructor reports when that frame is
        // destroyed, though the body never gets past the await.
        Probe p{&d};
        co_await NeverAwaiter{};
        r = true;
    };
    auto outer = [&inner](bool& r, bool& d) -> Task<void> { co_await inner(r, d); };
    Spawn(outer(resumed, destroyed));
    host.RunFrames(1);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(PendingSpawnCount(), 0u);
}

// The shapes of await the client's code is written in, each suspending for
// real (across frames), so a compiler that lowers one of them wrongly fails
// here rather than where a player goes: an await in a loop condition, an
// owning temporary inside an await expression, and an await as an if
// condition in a member coroutine whose frame holds other locals.
namespace {

// Counts live copies; a copy destroyed twice drives the count below zero.
struct Counted {
    static inline int live = 0;
    static inline int lowest = 0;
    Counted() { ++live; }
    Counted(const Counted&) { ++live; }
    // A moved-from object is still destroyed later, so a move has to count as one more.
    Counted(Counted&&) noexcept { ++live; }
    ~Counted() {
        --live;
        // The lowest count is kept because a later construction would hide a double destruction:
        // going to -1 and back leaves live at 0.
        lowest = std::min(lowest, live);
    }
};

// Compares first and then increments, so a limit of 3 gives true for 0, 1 and 2, then false, with
// i left at 4. The reference is into the caller's frame, which stays alive while it awaits.
Task<bool> NextBelow(int& i, int limit) {
    co_await NextFrame();
    co_return i++ < limit;
}

Task<int> LoopOnAnAwait(int limit) {
    int i = 0, turns = 0;
    while (co_await NextBelow(i, limit)) ++turns;
    co_return turns;
}

// Takes the callback by value, so this frame owns it through the delay.
Task<int> CallLater(std::function<int()> f) {
    co_await Delay(50);
    co_return f();
}

Task<int> AwaitAnOwningTemporary() {
    // The temporary function lives to the end of the full expression, so it stays in this frame
    // across the suspension and is destroyed only after the result is in.
    co_return co_await CallLater(std::function<int()>([c = Counted{}] { return 7; }));
}

struct Controller {
    std::vector<std::string> steps;
    static Task<bool> Load(bool ok) {
        co_await Delay(100);
        co_return ok;
    }
    // The frame holds a pointer to the controller, which must outlive the task; the test below
    // runs it to its end before the controller goes. The local string has to survive up to two
    // suspensions.
    Task<void> Return(bool signedIn, bool ok) {
        std::string where = "landing";
        if (signedIn) co_await Delay(30);
        if (co_await Load(ok)) steps.push_back("transition to " + where);
        steps.push_back("done");
    }
};

}  // namespace

TEST(TaskTest, EveryAwaitShapeOfTheClientResumesOnItsOwnFrame) {
    TestHost host;
    EXPECT_EQ(host.Run(LoopOnAnAwait(3)), 3);
    // The counters are static, so they are reset to measure this run alone.
    Counted::live = Counted::lowest = 0;
    EXPECT_EQ(host.Run(AwaitAnOwningTemporary()), 7);
    EXPECT_EQ(Counted::live, 0) << "every copy of the callback is destroyed";
    EXPECT_EQ(Counted::lowest, 0) << "no copy is destroyed twice";
    struct Case {
        bool signedIn, ok;
        std::vector<std::string> steps;
    };
    // signedIn only adds an await before the load and must not change the steps; ok decides
    // whether the transition is among them.
    for (const Case& c :
         {Case{true, true, {"transition to landing", "done"}},
          Case{false, true, {"transition to landing", "done"}}, Case{true, false, {"done"}}}) {
        Controller controller;
        host.Run(controller.Return(c.signedIn, c.ok));
        EXPECT_EQ(controller.steps, c.steps) << c.signedIn << c.ok;
    }
}
