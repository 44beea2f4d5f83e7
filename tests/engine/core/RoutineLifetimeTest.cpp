// Routines and task chains that end while they run: a routine that kills
// itself after any kind of await, a killed chain whose WhenAll children refer
// into its frame, and await misuse. Each case is a use-after-free under the
// sanitizers when the engine gets it wrong.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TestHost.h"
#include "engine/core/Timing.h"

using namespace Engine;

namespace {

// One kind of await, as a routine would write it.
using AwaitKind = std::function<Task<void>()>;

struct KillCase {
    std::string name;
    AwaitKind await;
};

// An await that never completes: it abandons the awaiting chain.
struct Never {
    bool await_ready() { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        Abandon(detail::PromiseOf(h));
    }
    void await_resume() {}
};

// An await whose suspension fails: the coroutine goes on with the error.
struct FailingSuspend {
    bool await_ready() { return false; }
    void await_suspend(std::coroutine_handle<>) { throw std::runtime_error("could not wait"); }
    void await_resume() {}
};

Task<void> SwallowFailedSuspend() {
    co_await NextFrame();  // resumed from the main loop, not by Timing
    try {
        co_await FailingSuspend{};
    } catch (const std::runtime_error&) {
    }
}

Task<int> ReplyShaped(TaskCompletionSource<int> reply) {
    // A request's reply: a nested task that awaits a completion set later.
    co_return co_await reply;
}

std::vector<KillCase> KillCases(TaskCompletionSource<void>& tcs, TaskCompletionSource<int>& reply) {
    return {
        {"Delay", [] { return [](int) -> Task<void> { co_await Delay(50); }(0); }},
        {"DelayScaled", [] { return [](int) -> Task<void> { co_await DelayScaled(0.05); }(0); }},
        {"NextFrame", [] { return [](int) -> Task<void> { co_await NextFrame(); }(0); }},
        {"TaskCompletionSource",
         [&tcs] { return [](TaskCompletionSource<void> t) -> Task<void> { co_await t; }(tcs); }},
        {"ReplyTask",
         [&reply] {
             return [](TaskCompletionSource<int> r) -> Task<void> { (void)co_await ReplyShaped(r); }(reply);
         }},
        {"WaitForOneFrame", [] { return [](int) -> Task<void> { co_await Timing::WaitForOneFrame(); }(0); }},
        {"WaitForSeconds",
         [] { return [](int) -> Task<void> { co_await Timing::WaitForSeconds(0.05); }(0); }},
        {"AwaitSuspendThrows", [] { return SwallowFailedSuspend(); }},
    };
}

}  // namespace

TEST(RoutineLifetimeTest, RoutineKillsItselfAfterEveryKindOfAwait) {
    TaskCompletionSource<void> tcsTemplate;
    TaskCompletionSource<int> replyTemplate;
    auto names = KillCases(tcsTemplate, replyTemplate);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].name);
        TestHost host;
        TaskCompletionSource<void> tcs;
        TaskCompletionSource<int> reply;
        auto cases = KillCases(tcs, reply);
        int after = 0;
        std::string local = "frame-owned text that must stay readable";
        CoroutineHandle self;
        self = Timing::RunCoroutine(
            [](CoroutineHandle& me, int& a, AwaitKind await, std::string text) -> Task<void> {
                co_await await();
                Timing::KillCoroutine(me);
                // Still inside the routine's own step: its frame must be alive.
                a += static_cast<int>(text.size()) > 0 ? 1 : 0;
                co_await Timing::WaitForOneFrame();
                a += 100;
            }(self, after, cases[i].await, local));
        host.RunFrames(2);
        tcs.TrySetResult();
        reply.TrySetResult(3);
        host.RunFor(0.5);
        EXPECT_EQ(after, 1);
        EXPECT_FALSE(self.IsRunning());
        EXPECT_EQ(Timing::RunningCount(), 0u);
    }
}

TEST(RoutineLifetimeTest, KilledWhenAllParentTakesItsChildrenWithIt) {
    TestHost host;
    int childSteps = 0;
    auto child = [](int& slot, int& steps, int ms) -> Task<void> {
        for (int i = 0; i < 5; ++i) {
            co_await Delay(ms);
            ++slot;  // a reference into the parent's frame
            ++steps;
        }
    };
    auto parent = [&child](int& steps) -> Task<void> {
        int slots[2] = {0, 0};
        std::vector<Task<void>> kids;
        kids.push_back(child(slots[0], steps, 30));
        kids.push_back(child(slots[1], steps, 70));
        co_await WhenAll(std::move(kids));
    };
    auto h = Timing::RunCoroutine(parent(childSteps));
    host.RunFor(0.1);
    int before = childSteps;
    EXPECT_GT(before, 0);
    EXPECT_TRUE(Timing::KillCoroutine(h));
    host.RunFor(1.0);
    EXPECT_EQ(childSteps, before);
    EXPECT_EQ(PendingSpawnCount(), 0u);
}

TEST(RoutineLifetimeTest, AbandonedSpawnedWhenAllTakesItsChildrenWithIt) {
    TestHost host;
    int steps = 0;
    auto child = [](int& slot, int& n) -> Task<void> {
        for (;;) {
            co_await NextFrame();
            ++slot;
            ++n;
        }
    };
    CancellationTokenSource cts;
    auto parent = [&child](int& n, CancellationToken token) -> Task<void> {
        int slot = 0;
        std::vector<Task<void>> kids;
        kids.push_back(child(slot, n));
        kids.push_back([](CancellationToken t) -> Task<void> {
            // Ends the whole chain by abandoning it once cancelled.
            while (!t.IsCancellationRequested()) co_await NextFrame();
            co_await Never{};
        }(token));
        co_await WhenAll(std::move(kids));
    };
    Spawn(parent(steps, cts.Token()));
    host.RunFrames(3);
    cts.Cancel();
    host.RunFrames(3);
    int before = steps;
    host.RunFrames(10);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(PendingSpawnCount(), 0u);
}

TEST(RoutineLifetimeTest, WhenAllChildrenRunTimingWaitsOfTheirRoutine) {
    TestHost host;
    std::vector<int> order;
    auto child = [](std::vector<int>& out, int id, double s) -> Task<void> {
        co_await Timing::WaitForSeconds(s);
        out.push_back(id);
    };
    auto parent = [&child](std::vector<int>& out) -> Task<void> {
        std::vector<Task<void>> kids;
        kids.push_back(child(out, 1, 0.3));
        kids.push_back(child(out, 2, 0.1));
        co_await WhenAll(std::move(kids));
        out.push_back(0);
    };
    Timing::RunCoroutine(parent(order));
    host.RunFor(0.5);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST(RoutineLifetimeTest, AwaitingOneTaskTwiceIsRefused) {
    TestHost host;
    auto body = []() -> Task<int> {
        auto t = FromResult(4);
        int a = co_await t;
        try {
            (void)co_await t;
        } catch (const std::logic_error&) {
            co_return a;
        }
        co_return -1;
    };
    EXPECT_EQ(host.Run(body()), 4);
}
