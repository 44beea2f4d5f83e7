/*
 * Checks that cancelling a scope ends the waits started in it, while the awaited work goes on
 * unless it watches a token itself. Tests spawn Observe around a scoped task, move the host's time
 * forward, and read how the wait ended from an Observed record. Futures of the task engine behave
 * differently: they are stopped themselves, and their waiter stays suspended.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/ScopedExecutionService.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common::Services;
using Engine::OperationCanceledException;
using Quorvel::Common::Utils::InvalidOperationException;
using Quorvel::Common::Utils::TaskExtensions;

namespace {

// Work that runs until it observes its own token or 2 s have passed.
struct Work {
    bool finished = false;
    bool sawCancel = false;
    Engine::Task<int> Run(Engine::CancellationToken own, int value) {
        try {
            co_await Engine::Delay(2000, own);
        } catch (const OperationCanceledException&) {
            sawCancel = true;
            // Rethrown so that whoever awaits the work sees the cancellation too; the flag only
            // notes that it reached the work.
            throw;
        }
        finished = true;
        co_return value;
    }
};

// Pending is the starting value and means that the wait has not ended in any way yet.
enum class Outcome { Pending, Value, Cancelled, Timeout, Failed };

template <typename T>
struct Observed {
    Outcome outcome = Outcome::Pending;
    T value{};
};

// Turns the end of a task into a value the test can read, since nobody awaits a spawned coroutine
// to catch its exception. The record is written through a pointer and has to outlive the wait.
template <typename T>
Engine::Task<void> Observe(Engine::Task<T> task, Observed<T>* out) {
    try {
        out->value = co_await task;
        out->outcome = Outcome::Value;
    } catch (const OperationCanceledException&) {
        out->outcome = Outcome::Cancelled;
    } catch (const InvalidOperationException&) {
        out->outcome = Outcome::Timeout;
    } catch (...) {
        out->outcome = Outcome::Failed;
    }
}

struct ScopeFixture : ::testing::Test {
    Engine::TestHost host;
    ScopedExecutionService scopes;
};

}  // namespace

TEST_F(ScopeFixture, CancellingScreenEndsItsWaitsAtOnceAndNotOtherScopes) {
    Work screenWork, globalWork, instanceWork;
    Engine::CancellationTokenSource own;
    Observed<int> screen, global, instance;
    // The work gets a token of its own that is never cancelled here, so only the wait can be ended
    // by the scope.
    Engine::Spawn(Observe(scopes.RunInScope(screenWork.Run(own.Token(), 1), TaskScope::Screen), &screen));
    Engine::Spawn(Observe(scopes.RunInScope(globalWork.Run({}, 2), TaskScope::Global), &global));
    Engine::Spawn(Observe(scopes.RunInScope(instanceWork.Run({}, 3), TaskScope::Instance, 42), &instance));
    // All three works need 2 s, so at 0.5 s each wait is still open when the screen scope is
    // cancelled.
    host.RunFor(0.5);
    scopes.CancelScope(TaskScope::Screen);
    host.RunFrames(1);
    EXPECT_EQ(screen.outcome, Outcome::Cancelled);
    EXPECT_FALSE(screenWork.sawCancel);  // the work itself lives on until it observes its token
    EXPECT_EQ(global.outcome, Outcome::Pending);
    EXPECT_EQ(instance.outcome, Outcome::Pending);

    // Brings the total past 2.5 s, beyond the end of all three works.
    host.RunFor(2.0);
    EXPECT_TRUE(screenWork.finished);  // and its late result is dropped
    EXPECT_EQ(screen.outcome, Outcome::Cancelled);
    EXPECT_EQ(global.outcome, Outcome::Value);
    EXPECT_EQ(global.value, 2);
    EXPECT_EQ(instance.value, 3);
}

TEST_F(ScopeFixture, TheReplacedTokenIsFreshAndWorkStartedAfterTheCancelRuns) {
    auto before = scopes.ScopeToken(TaskScope::Screen);
    // A callback of the old token starts work in the same scope: it gets the new token.
    Engine::CancellationToken fromCallback;
    // Runs while the old token is being cancelled. It can match the token read afterwards only if
    // the scope's new token is in place before the callbacks run; otherwise work started from a
    // callback would be cancelled at birth.
    auto reg = before.Register([&] { fromCallback = scopes.ScopeToken(TaskScope::Screen); });
    scopes.CancelScope(TaskScope::Screen);
    auto after = scopes.ScopeToken(TaskScope::Screen);
    EXPECT_TRUE(before.IsCancellationRequested());
    EXPECT_FALSE(after.IsCancellationRequested());
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(fromCallback == after);

    Work work;
    Observed<int> later;
    Engine::Spawn(Observe(scopes.RunInScope(work.Run({}, 7), TaskScope::Screen), &later));
    // Just over the 2 s the work needs, so it ends by itself under the new token.
    host.RunFor(2.1);
    EXPECT_EQ(later.outcome, Outcome::Value);
}

TEST_F(ScopeFixture, InstanceScopes) {
    TestSupport::LogCapture log;
    // Cancelling an instance without a token does nothing, and repeating it is harmless.
    scopes.CancelScope(TaskScope::Instance, 7);  // never ran anything: nothing
    scopes.CancelScope(TaskScope::Instance, 7);
    auto first = scopes.ScopeToken(TaskScope::Instance, 7);
    scopes.CancelScope(TaskScope::Instance, 7);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(scopes.ScopeToken(TaskScope::Instance, 7).IsCancellationRequested());  // starts again

    // Without an instance id there is nothing to cancel by, so the caller gets a token that can
    // never be cancelled, along with a warning.
    auto none = scopes.ScopeToken(TaskScope::Instance);
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).back(),
              "Cannot register async method for cancellation without an `instanceId`");
}

TEST_F(ScopeFixture, AFinishedTaskYieldsItsResultEvenIfTheScopeIsCancelledRightThen) {
    Observed<int> done;
    // The scope's token is taken in this call, though the wait begins only when Observe awaits the
    // task.
    auto task = scopes.RunInScope(Engine::FromResult(5), TaskScope::Screen);
    scopes.CancelScope(TaskScope::Screen);
    Engine::Spawn(Observe(std::move(task), &done));
    host.RunFrames(1);
    // The wait started after the cancel, with the token taken before it: the
    // task had ended already, so it counts as first.
    EXPECT_EQ(done.outcome, Outcome::Value);
    EXPECT_EQ(done.value, 5);
}

TEST_F(ScopeFixture, WithWaitCancellationTimesOutAndPassesFailuresThrough) {
    Work slow;
    Observed<int> timed;
    // The empty token leaves the 500 ms limit as the only thing that can end the wait early: still
    // pending at 0.4 s, timed out by 0.6 s, long before the work's 2 s.
    Engine::Spawn(Observe(TaskExtensions::WithWaitCancellation(slow.Run({}, 1), {}, 500), &timed));
    host.RunFor(0.4);
    EXPECT_EQ(timed.outcome, Outcome::Pending);
    host.RunFor(0.2);
    EXPECT_EQ(timed.outcome, Outcome::Timeout);

    auto failing = []() -> Engine::Task<int> {
        co_await Engine::Delay(10);
        // Neither a cancellation nor a timeout type, so Failed shows that the scope passed the
        // error on without converting it.
        throw std::runtime_error("inner failed");
    };
    Observed<int> failed;
    Engine::Spawn(Observe(scopes.RunInScope(failing(), TaskScope::GameState), &failed));
    host.RunFor(0.1);
    EXPECT_EQ(failed.outcome, Outcome::Failed);
}

TEST_F(ScopeFixture, TaskExtensionsUsesTheBoundService) {
    // Separate from the fixture's service, so cancelling it reaches the task only if
    // TaskExtensions went through the locator.
    auto bound = std::make_shared<ScopedExecutionService>();
    ServiceLocator::Bind<IScopedExecutionService>(bound);
    EXPECT_EQ(TaskExtensions::ScopedExecutionService(), bound);
    Work work;
    Observed<int> result;
    Engine::Spawn(Observe(TaskExtensions::RunInScope(work.Run({}, 9), TaskScope::Screen), &result));
    host.RunFor(0.1);
    bound->CancelScope(TaskScope::Screen);
    host.RunFrames(1);
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    // The binding is global and would otherwise outlast this test.
    ServiceLocator::RemoveBinding<IScopedExecutionService>();
}

// Task-engine futures take the scope's token: cancelling the scope stops
// them at their next step, and the coroutine that waits is never resumed.
TEST(ScopedFutureTest, CancellingTheScopeStopsTheFutureAndItsWaiterStaysSuspended) {
    Engine::TestHost host;
    ScopedExecutionService scopes;
    // Far longer than the 1.2 s this test runs, so only the cancel can end it.
    auto stopped = Quorvel::Common::Sequencing::Tasks::Wait(5.0f);
    bool cancelled = false;
    stopped->OnCanceled([&](bool) { cancelled = true; });
    bool resumedAfterStopped = false;
    // Everything is passed as a parameter and nothing captured: the lambda object dies at the end
    // of this statement, while the coroutine keeps its parameters for as long as it is suspended.
    Engine::Spawn([](ScopedExecutionService& s, Quorvel::Common::Sequencing::FutureRef<> f,
                     bool& r) -> Engine::Task<void> {
        co_await s.RunInScope(f, TaskScope::Screen);
        r = true;
    }(scopes, stopped, resumedAfterStopped));
    auto finishing = Quorvel::Common::Sequencing::Tasks::Wait(0.5f);
    bool resumedAfterFinishing = false;
    Engine::Spawn([](ScopedExecutionService& s, Quorvel::Common::Sequencing::FutureRef<> f,
                     bool& r) -> Engine::Task<void> {
        co_await s.RunInScope(f, TaskScope::Global);
        r = true;
    }(scopes, finishing, resumedAfterFinishing));
    // Both futures are still running at 0.2 s. The further second lets the 0.5 s one finish, which
    // shows that the Global scope was not touched.
    host.RunFor(0.2);
    scopes.CancelScope(TaskScope::Screen);
    host.RunFor(1.0);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(resumedAfterStopped);
    EXPECT_TRUE(resumedAfterFinishing);
}
