// What a warm coroutine costs in allocations: once a kind of chain has run,
// starting and finishing it again takes its frames, its root, its completions
// and its cancellation state from the frame pool and allocates nothing. And
// the pool's bounds: in all, per size, and for blocks freed on another thread.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FramePool.h"
#include "engine/core/Task.h"
#include "engine/core/TestHost.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {

Task<int> Child(int v) {
    co_return v + 1;
}

Task<void> AwaitsChild(int& out) {
    out = co_await Child(out);
}

Task<void> AwaitsCompletion(TaskCompletionSource<int> done, CancellationToken token, int& out) {
    out = co_await done.Wait(token);
}

Task<void> AwaitsDelay(CancellationToken token, bool& cancelled) {
    try {
        co_await Delay(50, token);
    } catch (const OperationCanceledException&) {
        cancelled = true;
    }
}

// One round of a kind of chain: started, run to its end on the host.
struct WarmCase {
    const char* name;
    std::function<void(TestHost&)> round;
};

const std::vector<WarmCase>& WarmCases() {
    static const std::vector<WarmCase> cases = {
        {"a spawned task awaiting a task",
         [](TestHost&) {
             int value = 1;
             Spawn(AwaitsChild(value));
             EXPECT_EQ(value, 2);
         }},
        {"a completion awaited with a token, set from outside",
         [](TestHost& host) {
             TaskCompletionSource<int> done;
             CancellationTokenSource source;
             int value = 0;
             Spawn(AwaitsCompletion(done, source.Token(), value));
             done.SetResult(7);
             host.RunFrames(1);
             EXPECT_EQ(value, 7);
         }},
        {"a delay ended by its token's cancellation",
         [](TestHost& host) {
             CancellationTokenSource source;
             bool cancelled = false;
             Spawn(AwaitsDelay(source.Token(), cancelled));
             source.Cancel();
             host.RunFrames(1);
             EXPECT_TRUE(cancelled);
         }},
        {"a delay that runs out",
         [](TestHost& host) {
             CancellationTokenSource source;
             bool cancelled = false;
             Spawn(AwaitsDelay(source.Token(), cancelled));
             host.RunFor(0.1);
             EXPECT_FALSE(cancelled);
         }},
        {"a task started and its completion awaited",
         [](TestHost& host) {
             int value = 3;
             auto started = Start(Child(value));
             host.RunFrames(1);
             EXPECT_EQ(started.Result(), 4);
         }},
    };
    return cases;
}

}  // namespace

TEST(WarmTaskTest, AWarmChainStartedAndFinishedAllocatesNothing) {
    for (const auto& c : WarmCases()) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.RunFrames(1);
        // The first rounds fill the pool and the loop's queues.
        for (int i = 0; i < 3; ++i) c.round(host);
        AllocationCounter::Start();
        c.round(host);
        EXPECT_EQ(AllocationCounter::Stop(), 0);
        EXPECT_EQ(PendingSpawnCount(), 0u);
    }
}

// A burst of blocks of one size fills no more than that size's share, so
// blocks of other sizes are still kept after it.
TEST(WarmTaskTest, OneSizeCannotTakeThePool) {
    constexpr std::size_t kSize = 1000;
    std::vector<void*> burst;
    for (int i = 0; i < 1000; ++i) burst.push_back(detail::AllocateFrame(kSize));  // about 1 MB
    const std::size_t before = detail::PooledFrameBytes();
    for (void* b : burst) detail::FreeFrame(b, kSize);
    const std::size_t afterBurst = detail::PooledFrameBytes();
    EXPECT_GT(afterBurst, before);
    EXPECT_LE(afterBurst, before + 8u * 1024u);  // at most that size's share more

    // Another size still finds room.
    void* other = detail::AllocateFrame(1990);
    detail::FreeFrame(other, 1990);
    EXPECT_GT(detail::PooledFrameBytes(), afterBurst);
    EXPECT_LE(detail::PooledFrameBytes(), 512u * 1024u);
}

// Blocks up to 4 KiB come back from the pool once one of their size was
// freed (the request pipeline's transport loop keeps a frame of nearly 3 KiB);
// larger ones always go to the heap.
TEST(WarmTaskTest, FramesUpToFourKilobytesAreKept) {
    const struct {
        std::size_t size;
        bool kept;
    } cases[] = {{64, true}, {2100, true}, {2900, true}, {4096, true}, {4097, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        detail::FreeFrame(detail::AllocateFrame(c.size), c.size);
        AllocationCounter::Start();
        void* again = detail::AllocateFrame(c.size);
        EXPECT_EQ(AllocationCounter::Stop(), c.kept ? 0 : 1);
        detail::FreeFrame(again, c.size);
    }
}

// A size that runs out grows by two blocks, so a second block of that size
// alive beside the first (a path that runs for the first time beside the
// usual ones) takes no trip to the heap of its own. On a thread of its own:
// its pool starts empty.
TEST(WarmTaskTest, ASizeThatRunsOutGrowsByTwoBlocks) {
    std::thread fresh([] {
        constexpr std::size_t kSize = 700;
        AllocationCounter::Start();
        void* first = detail::AllocateFrame(kSize);
        const long forFirst = AllocationCounter::Now();
        void* second = detail::AllocateFrame(kSize);
        const long made = AllocationCounter::Stop();
        EXPECT_EQ(forFirst, 2);        // the block and its spare
        EXPECT_EQ(made - forFirst, 0);  // the second is the first's spare
        EXPECT_NE(first, second);
        detail::FreeFrame(first, kSize);
        detail::FreeFrame(second, kSize);
    });
    fresh.join();
}

// Filling the pool to two more blocks of a size than were ever out at once:
// after they went (here to another thread's pool, as frames freed elsewhere
// do), that many can be out again without the heap. On a thread of its own, so
// only this test's blocks are in its pool; the size is one no frame of the
// test program has.
TEST(WarmTaskTest, TheTopUpRefillsASizeToTwoMoreThanEverOutAtOnce) {
    constexpr std::size_t kSize = 1000;
    constexpr int kOut = 6;
    // Topped up first: the other run raises the most out at once.
    for (const bool topUp : {true, false}) {
        SCOPED_TRACE(topUp ? "topped up" : "not topped up");
        std::thread fresh([&] {
            std::array<void*, kOut> blocks{};
            for (auto& b : blocks) b = detail::AllocateFrame(kSize);
            // Given back on another thread: they join that thread's pool.
            std::thread([&] {
                for (auto* b : blocks) detail::FreeFrame(b, kSize);
            }).join();
            if (topUp) detail::TopUpFramePool();
            // As many as were out, and two more: the headroom for work that
            // goes past what came before it.
            std::array<void*, kOut + 2> again{};
            AllocationCounter::Start();
            for (auto& b : again) b = detail::AllocateFrame(kSize);
            const long made = AllocationCounter::Stop();
            if (topUp) {
                EXPECT_EQ(made, 0);
            } else {
                EXPECT_GT(made, 0);  // what the top-up is for
            }
            for (auto* b : again) detail::FreeFrame(b, kSize);
        });
        fresh.join();
    }
}

// A frame made on one thread and destroyed on another joins the other's pool
// and is given back when that thread ends; the sanitizers watch the memory.
TEST(WarmTaskTest, AFrameFreedOnAnotherThreadStaysSound) {
    TestHost host;
    int value = 10;
    Task<void> made = AwaitsChild(value);  // lazy: not started
    std::thread other([t = std::move(made)]() mutable {
        const std::size_t before = detail::PooledFrameBytes();
        t = Task<void>();  // destroys the frame here
        EXPECT_GT(detail::PooledFrameBytes(), before);
        void* again = detail::AllocateFrame(64);
        detail::FreeFrame(again, 64);
    });
    other.join();
    EXPECT_EQ(value, 10);
    // This thread's pool still hands out sound frames.
    Spawn(AwaitsChild(value));
    EXPECT_EQ(value, 11);
}
