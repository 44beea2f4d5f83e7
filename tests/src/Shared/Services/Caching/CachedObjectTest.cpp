// CachedObject's own rules beside the ones it shares with CachedValue: a
// value stored from elsewhere, made stale, given another lifetime; a fresh
// read beside a running refresh; the failure text. A fetch of 500 ms that
// counts its calls stands for the server.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CachedObject.h"
#include "src/Shared/Services/TimeService.h"
#include "support/LogCapture.h"

namespace {

using namespace Quorvel::Common;
using Engine::DateTime;
using Engine::TimeSpan;

class VirtualClockTime : public Services::TimeService {
public:
    DateTime UTCNow() const override {
        return DateTime::FromParts(2024, 1, 1) + TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
};

struct Fetcher {
    int calls = 0;
    bool fail = false;
    Engine::Task<int> Fetch() {
        const int value = ++calls;
        const bool failing = fail;
        co_await Engine::Delay(500);
        if (failing) throw std::runtime_error("events are down");
        co_return value * 10;
    }
};

struct Counted : Utils::CachedObject<int> {
    using CachedObject::CachedObject;
    int valuesSet = 0;
    void OnValueSet() override { ++valuesSet; }
};

struct CachedObjectTest : ::testing::Test {
    Engine::TestHost host;
    ::TestSupport::LogCapture log;
    Fetcher fetcher;
    Counted cached{"ALL_KEY",
                   [this](bool, Utils::ICachedObject<int>& self) {
                       EXPECT_EQ(self.Id(), "ALL_KEY");
                       return fetcher.Fetch();
                   },
                   TimeSpan::FromSeconds(30)};

    CachedObjectTest() {
        Services::ServiceLocator::Clear();
        Services::ServiceLocator::Bind<Services::ITimeService>(std::make_shared<VirtualClockTime>());
    }
    ~CachedObjectTest() override {
        host.RunFor(1);
        Services::ServiceLocator::Clear();
    }
    int Read(bool force = false) { return host.Run(cached.Get(force)); }
};

}  // namespace

TEST_F(CachedObjectTest, AFreshReadBesideARunningRefreshLeavesItTheOnlyOne) {
    EXPECT_EQ(Read(), 10);
    auto forced = Engine::Start(cached.Get(true));
    EXPECT_TRUE(cached.IsBusy());
    // Fresh and unforced: answered at once, and the refresh stays the running one.
    auto fresh = Engine::Start(cached.Get(false));
    EXPECT_TRUE(fresh.IsCompleted());
    EXPECT_EQ(fresh.Result(), 10);
    EXPECT_TRUE(cached.IsBusy());
    auto again = Engine::Start(cached.Get(true));
    ASSERT_TRUE(host.RunUntil([&] { return forced.IsCompleted() && again.IsCompleted(); }, 5));
    EXPECT_EQ(fetcher.calls, 2) << "the second forced read waited for the running refresh";
    EXPECT_EQ(again.Result(), 20);
}

TEST_F(CachedObjectTest, AValueFromElsewhereClearingAndLifetimes) {
    EXPECT_EQ(cached.Value(), 0);
    cached.ForceValue(7);
    EXPECT_EQ(cached.valuesSet, 1);
    EXPECT_EQ(Read(), 7) << "a forced value is fresh for the lifetime";
    EXPECT_EQ(fetcher.calls, 0);

    cached.Clear();
    host.RunFrames(1);
    EXPECT_TRUE(cached.ShouldUpdate());
    EXPECT_EQ(cached.Value(), 7) << "clearing keeps the value readable";
    EXPECT_EQ(Read(), 10);
    EXPECT_EQ(cached.valuesSet, 2);

    // A paused object keeps its present expiry; the next value lives ten days.
    const DateTime expiry = cached.ExpireTime();
    cached.PauseUpdates();
    EXPECT_EQ(cached.ExpireTime(), expiry);
    host.RunFor(31);
    EXPECT_EQ(Read(), 20);
    host.RunFor(3600);
    EXPECT_EQ(Read(), 20);
    EXPECT_EQ(fetcher.calls, 2);
}

TEST_F(CachedObjectTest, AFailedRefreshIsLoggedUnderItsOwnNameAndGivesTheOldValue) {
    fetcher.fail = true;
    EXPECT_EQ(Read(), 0);
    auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("[Temp] CachedObject failed for int: events are down", 0), 0u)
        << errors.back();
    // Without an update function the value stays and stays stale.
    Utils::CachedObject<int> bare("HOME_KEY");
    EXPECT_EQ(host.Run(bare.Get(false)), 0);
    EXPECT_TRUE(bare.ShouldUpdate());
}
