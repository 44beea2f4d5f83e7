/*
 * Checks the static ServiceLocator through small service types whose constructors append their
 * names to one shared list, so a test can read both whether and in what order services were built.
 * Bindings outlive a single test, so the fixture clears them before and after each one and also
 * empties the list. A test binds a type with a lifecycle and an Inject list that names the
 * constructor's parameter types, then resolves it through Get, TryGet or a ServiceReference.
 * Failures are checked on two sides: what reaches the caller, and what the log capture holds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/ServiceLocatorException.h"
#include "src/Shared/ServiceReference.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common::Services;

// Named, so the types print as LocatorTest.Name.
namespace LocatorTest {

// Names stand in the order of construction. A dependency must exist before it can be passed in, so
// it always comes before the service that uses it.
std::vector<std::string> g_built;

struct IClock {
    virtual ~IClock() = default;
};
struct Clock : IClock {
    Clock() { g_built.push_back("Clock"); }
};
struct IStore {
    virtual ~IStore() = default;
    // Hands out the injected clock, so a test can compare it with the instance the locator itself
    // returns.
    virtual std::shared_ptr<IClock> UsedClock() const = 0;
};
struct Store : IStore {
    std::shared_ptr<IClock> clock;
    explicit Store(std::shared_ptr<IClock> c) : clock(std::move(c)) { g_built.push_back("Store"); }
    std::shared_ptr<IClock> UsedClock() const override { return clock; }
};
struct Ready {
    Ready() { g_built.push_back("Ready"); }
};
struct Api {
    std::shared_ptr<IStore> store;
    std::shared_ptr<Ready> ready;
    Api(std::shared_ptr<IStore> s, std::shared_ptr<Ready> r) : store(std::move(s)), ready(std::move(r)) {
        g_built.push_back("Api");
    }
};
struct Unbound {
    virtual ~Unbound() = default;
};
struct NeedsUnbound {
    std::shared_ptr<Unbound> missing;
    explicit NeedsUnbound(std::shared_ptr<Unbound> u) : missing(std::move(u)) {}
};
// A -> B -> A
struct CycleB;
// CycleB is still incomplete here, which is enough for a shared_ptr parameter. Both constructors
// ignore their argument; the cycle comes from the Inject lists given at binding.
struct CycleA {
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
    explicit CycleB(std::shared_ptr<CycleA>) {}
};
// Counts constructor runs, failed ones included. The fixture does not reset it, so a test that
// uses Flaky sets it to 0 first.
int g_flakyAttempts = 0;
struct Flaky {
    Flaky() {
        // The count rises before the throw, so the first run leaves 1 and fails, and the second
        // makes it 2 and succeeds.
        if (++g_flakyAttempts == 1) throw std::runtime_error("not yet");
    }
};

struct LocatorFixture : ::testing::Test {
    TestSupport::LogCapture log;
    LocatorFixture() {
        ServiceLocator::Clear();
        g_built.clear();
    }
    // This body runs before the members are destroyed, so the log capture is still in place while
    // the bindings are dropped.
    ~LocatorFixture() override { ServiceLocator::Clear(); }
};

}  // namespace LocatorTest

using namespace LocatorTest;

TEST_F(LocatorFixture, ReadyInstancesExistAtBindingLazyOnesAreBuiltDepthFirstOnFirstUse) {
    // Api is bound before the services it needs. That works because parameters are looked up on
    // the first Get, not while binding.
    ServiceLocator::Bind<Api, Api>(Lifecycle::Singleton, Inject<IStore, Ready>{});
    ServiceLocator::Bind<IStore, Store>(Lifecycle::Singleton, Inject<IClock>{});
    ServiceLocator::Bind<IClock, Clock>(Lifecycle::Singleton);
    ServiceLocator::Bind<Ready>(std::make_shared<Ready>());
    EXPECT_EQ(g_built, std::vector<std::string>{"Ready"});

    // Api asks for IStore first, Store asks for IClock, so Clock is built, then Store. Ready
    // already exists and adds no entry, and Api comes last.
    auto api = ServiceLocator::Get<Api>();
    EXPECT_EQ(g_built, (std::vector<std::string>{"Ready", "Clock", "Store", "Api"}));
    EXPECT_EQ(api, ServiceLocator::Get<Api>());
    EXPECT_EQ(api->store->UsedClock(), ServiceLocator::Get<IClock>());
    EXPECT_EQ(g_built.size(), 4u);  // nothing built twice
}

TEST_F(LocatorFixture, TransientIsTheDefaultAndBuildsEveryTime) {
    ServiceLocator::Bind<IClock, Clock>();
    auto a = ServiceLocator::Get<IClock>();
    auto b = ServiceLocator::Get<IClock>();
    // Both pointers are still held, so the second object cannot reuse the first one's address and
    // the inequality proves two builds.
    EXPECT_NE(a, b);
    EXPECT_EQ(g_built.size(), 2u);
}

TEST_F(LocatorFixture, BindingTwiceThrowsAndKeepsTheFirst) {
    ServiceLocator::Bind<IClock, Clock>(Lifecycle::Singleton);
    auto first = ServiceLocator::Get<IClock>();
    try {
        ServiceLocator::Bind<IClock, Clock>(Lifecycle::Singleton);
        // FAIL ends the test here; without it a second Bind that was quietly accepted would pass.
        FAIL();
    } catch (const ServiceLocatorException& e) {
        EXPECT_STREQ(e.what(), "ServiceLocator cannot bind Type LocatorTest.IClock more than once.");
    }
    EXPECT_EQ(ServiceLocator::Get<IClock>(), first);
    // A second singleton on the same implementation is refused before anything is stored.
    EXPECT_THROW(ServiceLocator::Bind<Clock>(std::make_shared<Clock>()), ServiceLocatorException);
    EXPECT_EQ(ServiceLocator::Get<Clock>(), nullptr);
}

TEST_F(LocatorFixture, AnUnboundGetIsEmptyWithAWarning) {
    ServiceLocator::Bind<IClock, Clock>(Lifecycle::Singleton);
    EXPECT_EQ(ServiceLocator::Get<Unbound>(), nullptr);
    EXPECT_EQ(ServiceLocator::Get<Clock>(), nullptr);  // bound only under its interface
    auto warnings = log.Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "[Quorvel.Common.Services.ServiceLocator] ServiceLocator has no binding for Type "
              "LocatorTest.Unbound");

    // An unbound constructor parameter is passed as null; the service is still built.
    ServiceLocator::Bind<NeedsUnbound, NeedsUnbound>(Lifecycle::Singleton, Inject<Unbound>{});
    auto built = ServiceLocator::Get<NeedsUnbound>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->missing, nullptr);
}

// A service bound only some of the time is asked for without a warning; a
// Get of the same type still warns.
TEST_F(LocatorFixture, ATryGetFindsWhatIsBoundAndNothingElseWithoutAWarning) {
    ServiceLocator::Bind<IClock, Clock>(Lifecycle::Singleton);
    EXPECT_EQ(ServiceLocator::TryGet<Unbound>(), nullptr);
    EXPECT_EQ(ServiceLocator::TryGet<Clock>(), nullptr);
    auto clock = ServiceLocator::TryGet<IClock>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock, ServiceLocator::Get<IClock>());
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Warning).empty());

    // The empty check above has to come before this Get, which adds the one warning counted below.
    EXPECT_EQ(ServiceLocator::Get<Unbound>(), nullptr);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);
}

TEST_F(LocatorFixture, ACycleFailsClearly) {
    // Building CycleA needs CycleB, which needs the CycleA still under construction. The message
    // lists that path and repeats the starting type at its end, and mixing the two lifecycles does
    // not hide the cycle.
    ServiceLocator::Bind<CycleA, CycleA>(Lifecycle::Singleton, Inject<CycleB>{});
    ServiceLocator::Bind<CycleB, CycleB>(Lifecycle::Transient, Inject<CycleA>{});
    try {
        ServiceLocator::Get<CycleA>();
        FAIL();
    } catch (const ServiceLocatorException& e) {
        EXPECT_STREQ(e.what(),
                     "ServiceLocator found a dependency cycle: LocatorTest.CycleA -> LocatorTest.CycleB -> "
                     "LocatorTest.CycleA");
    }
    auto errors = log.Texts(Engine::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0],
              "Error creating LocatorTest.CycleA: ServiceLocator found a dependency cycle: "
              "LocatorTest.CycleA -> LocatorTest.CycleB -> LocatorTest.CycleA");
}

TEST_F(LocatorFixture, AFailedBuildLeavesTheSlotEmptyForTheNextGet) {
    g_flakyAttempts = 0;
    ServiceLocator::Bind<Flaky, Flaky>(Lifecycle::Singleton);
    EXPECT_THROW(ServiceLocator::Get<Flaky>(), std::runtime_error);
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error).back(), "Error creating LocatorTest.Flaky: not yet");
    auto built = ServiceLocator::Get<Flaky>();
    EXPECT_NE(built, nullptr);
    // A third Get returns the stored instance. The count therefore stays at 2: one failed build
    // and one good one.
    EXPECT_EQ(built, ServiceLocator::Get<Flaky>());
    EXPECT_EQ(g_flakyAttempts, 2);
}

TEST_F(LocatorFixture, RemoveBindingAndServiceReferences) {
    ServiceLocator::RemoveBinding<Ready>();  // unbound: nothing
    ServiceReference<Ready> ref;
    EXPECT_EQ(ref.Service(), nullptr);  // asks again on the next read
    auto ready = std::make_shared<Ready>();
    ServiceLocator::Bind<Ready>(ready);
    EXPECT_EQ(ref.Service(), ready);
    ServiceLocator::RemoveBinding<Ready>();
    EXPECT_EQ(ref.Service(), ready);  // a held service is never asked for again
    // The locator and the reference now differ: the binding is gone for new lookups, while the
    // reference still shares ownership of the instance it found earlier.
    EXPECT_EQ(ServiceLocator::Get<Ready>(), nullptr);
    ServiceLocator::Bind<Ready>(std::make_shared<Ready>());  // can be bound again
    EXPECT_NE(ServiceLocator::Get<Ready>(), nullptr);
}
