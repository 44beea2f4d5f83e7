/*
 * Runs CachedValue on simulated time against a fetcher that returns 1, 2, 3 in turn, so the number
 * read tells which fetch produced it. The fetch delay and the clock given to the cache both follow
 * the host's loop, so time passes only while the host runs. Single reads are run to their end
 * through the fixture, while tests of overlapping readers start several tasks first and then drive
 * the loop.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "src/Shared/Services/CachedValue.h"
#include "src/Shared/Services/TimeService.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common::Utils;
using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

// UTC time that moves with the main loop's (virtual) clock.
class VirtualClockTime : public TimeService {
public:
    DateTime UTCNow() const override {
        return DateTime::FromParts(2024, 1, 1) + TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
};

struct Record {
    int score = 0;
    // Differs from the default score of 0, so a test can tell a reset record from one that was
    // merely constructed.
    void ResetState() { score = -1; }
};

struct Fetcher {
    int calls = 0;
    int next = 1;
    bool fail = false;
    int delayMs = 500;
    Engine::Task<int> Fetch(bool) {
        ++calls;
        // The number and the failure flag are taken before the wait, so changing them later does
        // not affect a running fetch. A failing fetch still uses up its number.
        int value = next++;
        bool failing = fail;
        co_await Engine::Delay(delayMs);
        if (failing) throw std::runtime_error("server down");
        co_return value;
    }
};

struct CacheFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<ITimeService> clock = std::make_shared<VirtualClockTime>();
    Fetcher fetcher;
    // Declared last because its arguments use the fetcher and the clock, which must be built
    // before it and outlive it.
    CachedValue<int> cache{[this](bool force) { return fetcher.Fetch(force); }, std::nullopt, clock};

    int Read(bool force = false) { return host.Run(cache.Get(force)); }
};

}  // namespace

TEST_F(CacheFixture, ConcurrentReadersShareOneFetch) {
    auto a = Engine::Start(cache.Get());
    auto b = Engine::Start(cache.Get());
    auto c = Engine::Start(cache.Get(true));  // forced, but a fetch is under way: waits for it
    host.RunUntil([&] { return a.IsCompleted() && b.IsCompleted() && c.IsCompleted(); }, 5);
    EXPECT_EQ(fetcher.calls, 1);
    EXPECT_EQ(a.Result(), 1);
    EXPECT_EQ(b.Result(), 1);
    EXPECT_EQ(c.Result(), 1);
    // Waiters poll every 100 ms, so they end at most one step after the fetch.
    EXPECT_LE(Engine::Time::UnscaledTime(), 0.5 + 0.1 + 0.05);
}

TEST_F(CacheFixture, FreshValuesAreServedUntilTheLifetimeRunsOut) {
    EXPECT_EQ(Read(), 1);
    host.RunFor(9);
    EXPECT_EQ(Read(), 1);
    EXPECT_EQ(fetcher.calls, 1);
    // The read at 9 s did not renew the lifetime, or the value would still be fresh now.
    host.RunFor(2);  // 11 s after the fetch
    EXPECT_EQ(Read(), 2);
    EXPECT_EQ(Read(true), 3);  // forced on a fresh value
    EXPECT_EQ(fetcher.calls, 3);
}

TEST_F(CacheFixture, AFailedFetchKeepsTheValueAndHoldsBackThreeToFiveSeconds) {
    EXPECT_EQ(Read(), 1);
    host.RunFor(11);
    fetcher.fail = true;
    EXPECT_EQ(Read(), 1);  // the failure is reported, not thrown
    EXPECT_EQ(fetcher.calls, 2);
    auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("[Temp] CacheValue failed for int: server down", 0), 0u);

    fetcher.fail = false;
    host.RunFor(2.9);  // inside the fixed 3 s
    EXPECT_EQ(Read(), 1);
    EXPECT_EQ(fetcher.calls, 2);
    // 2.9 + 2.2 = 5.1 s since the failure, past the longest hold. The result is 3 because the
    // failed fetch used up 2.
    host.RunFor(2.2);  // past 3 + 2 s
    EXPECT_EQ(Read(), 3);
    EXPECT_EQ(fetcher.calls, 3);
}

TEST_F(CacheFixture, AFetchThatNeverEndsIsBounded) {
    // That is 10,000 s, so the fetch cannot end by itself within the test. Both readers must be
    // released between 29 and 31 s, with the int default since no value ever arrived.
    fetcher.delayMs = 10'000'000;
    auto first = Engine::Start(cache.Get());
    auto waiting = Engine::Start(cache.Get());
    host.RunFor(29);
    EXPECT_FALSE(waiting.IsCompleted());
    host.RunUntil([&] { return first.IsCompleted() && waiting.IsCompleted(); }, 2);
    EXPECT_EQ(first.Result(), 0);
    EXPECT_EQ(waiting.Result(), 0);
    EXPECT_FALSE(cache.IsBusy());
}

TEST(CachedValue, DefaultsWithoutAnUpdateFunction) {
    Engine::TestHost host;
    auto clock = std::make_shared<VirtualClockTime>();
    CachedValue<Record> records(nullptr, std::nullopt, clock);
    EXPECT_EQ(host.Run(records.Get()).score, -1);  // a reset record, never a failure
    CachedValue<std::shared_ptr<int>> shared(nullptr, std::nullopt, clock);
    EXPECT_EQ(host.Run(shared.Get()), nullptr);
}
