/*
 * Checks when callbacks registered on a cancellation token run, and what Cancel raises when some
 * of them throw. The callbacks record into test locals by reference, so those locals are declared
 * before the registrations that use them. Where a task waits on the token, a TestHost is made
 * first and runs a few frames after the cancel, so that the task can finish.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "engine/core/TestHost.h"

using namespace Engine;

TEST(CancellationTest, CallbackMayDestroyItsOwnSource) {
    auto source = std::make_unique<CancellationTokenSource>();
    int calls = 0;
    // Only the registrations refer to the state: nothing else keeps it.
    auto first = source->Token().Register([&] {
        ++calls;
        // Destroys the source while its own Cancel is still on the stack, so Cancel must reach the
        // second callback through state that outlives the object.
        source.reset();
    });
    auto second = source->Token().Register([&] { ++calls; });
    source->Cancel();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(source, nullptr);
}

TEST(CancellationTest, EveryCallbackRunsAndTheFailuresAreRaisedTogether) {
    CancellationTokenSource source;
    std::vector<std::string> ran;
    auto a = source.Token().Register([&] {
        ran.push_back("a");
        throw std::runtime_error("first");
    });
    auto b = source.Token().Register([&] {
        ran.push_back("b");
        throw std::logic_error("second");
    });
    auto c = source.Token().Register([&] { ran.push_back("c"); });
    try {
        source.Cancel();
        FAIL() << "Cancel did not raise the callbacks' failures";
    } catch (const AggregateException& e) {
        ASSERT_EQ(e.InnerExceptions().size(), 2u);
        std::vector<std::string> messages;
        // An exception_ptr cannot be read directly, so each failure is rethrown to get its
        // message. The two types thrown above share std::exception as a base.
        for (const auto& inner : e.InnerExceptions()) {
            try {
                std::rethrow_exception(inner);
            } catch (const std::exception& x) {
                messages.emplace_back(x.what());
            }
        }
        EXPECT_EQ(messages, (std::vector<std::string>{"first", "second"}));
        EXPECT_NE(std::string(e.what()).find("first"), std::string::npos);
    }
    // "c" runs although both callbacks before it threw, and the three keep their order of
    // registration.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTest, WaitsAfterAFailingCallbackStillEnd) {
    TestHost host;
    CancellationTokenSource source;
    auto failing = source.Token().Register([] { throw std::runtime_error("bad callback"); });
    // The token is a parameter, not a capture: the coroutine frame keeps its parameters, while the
    // lambda object is gone after this statement. A delay of 100000 ms cannot run out in two
    // frames, so only the cancel can end it.
    auto done = Start([](CancellationToken t) -> Task<void> { co_await Delay(100000, t); }(source.Token()));
    EXPECT_THROW(source.Cancel(), AggregateException);
    host.RunFrames(2);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_TRUE(done.IsCanceled());
}

TEST(CancellationTest, LinkedSourceFailuresReachTheOuterCancel) {
    CancellationTokenSource outer;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({outer.Token()});
    int after = 0;
    auto bad = linked.Token().Register([] { throw std::runtime_error("inner"); });
    // Registered on outer after the link was made, so in registration order the linked failure
    // comes first and must not stop this callback.
    auto good = outer.Token().Register([&] { ++after; });
    try {
        outer.Cancel();
        FAIL() << "expected the linked failure";
    } catch (const AggregateException& e) {
        // One failing callback gives one entry, although the cancel passed through two sources,
        // and that entry must still rethrow as a runtime_error.
        ASSERT_EQ(e.InnerExceptions().size(), 1u);
        EXPECT_THROW(std::rethrow_exception(e.InnerExceptions()[0]), std::runtime_error);
    }
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(linked.IsCancellationRequested());
}

namespace {
enum class RegisterWhen { BeforeCancel, AfterCancel, BeforeCancelThenDisposed, NeverCancelled };

struct RegisterCase {
    const char* name;
    RegisterWhen when;
    int expectedCalls;
    bool calledInsideRegister;
};

// A wait that, unlike the engine's own, does not look at its token before it
// suspends: it relies on Register alone to end when the token is cancelled.
struct RegisterOnlyWait {
    CancellationToken token;
    CancellationRegistration registration;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        // The resume is posted because Register may run the callback at once. Resuming right there
        // would run await_resume, and could end this object's life, before the result of Register
        // is assigned to registration.
        registration = token.Register([h] { Runtime::Post([h] { h.resume(); }); });
    }
    void await_resume() { registration.Dispose(); }
};
}  // namespace

TEST(CancellationTest, EachRegistrationRunsItsCallbackOnceWhenTheTokenIsCancelled) {
    const RegisterCase cases[] = {
        {"registered before the cancel", RegisterWhen::BeforeCancel, 1, false},
        {"registered after the cancel: runs at once", RegisterWhen::AfterCancel, 1, true},
        {"disposed before the cancel", RegisterWhen::BeforeCancelThenDisposed, 0, false},
        {"never cancelled", RegisterWhen::NeverCancelled, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        int calls = 0;
        bool inRegister = false;
        bool calledInsideRegister = false;
        // Raises inRegister only while Register runs, and the callback copies the flag. After a
        // cancel, Register itself runs the callback and the copy is true; registered before the
        // cancel, the callback runs from Cancel, when the flag is down again, and the copy is
        // false.
        auto registerOne = [&] {
            inRegister = true;
            auto r = source.Token().Register([&] {
                ++calls;
                calledInsideRegister = inRegister;
            });
            inRegister = false;
            return r;
        };
        CancellationRegistration registration;
        switch (c.when) {
            case RegisterWhen::BeforeCancel:
                registration = registerOne();
                source.Cancel();
                break;
            case RegisterWhen::AfterCancel:
                source.Cancel();
                registration = registerOne();
                break;
            case RegisterWhen::BeforeCancelThenDisposed:
                registration = registerOne();
                registration.Dispose();
                source.Cancel();
                break;
            case RegisterWhen::NeverCancelled:
                registration = registerOne();
                break;
        }
        // A second cancel, and dropping the registration, run nothing more.
        if (c.when != RegisterWhen::NeverCancelled) source.Cancel();
        // For the case disposed before the cancel this is a second Dispose, which must do nothing
        // more.
        registration.Dispose();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(calledInsideRegister, c.calledInsideRegister);
    }
}

// A wait that registers on a scope already cancelled still ends: the
// callback it registers runs at once instead of never.
TEST(CancellationTest, AWaitRegisteringLateOnACancelledScopeEnds) {
    TestHost host;
    CancellationTokenSource scope;
    scope.Cancel();
    bool finished = false;
    auto done = Start([](CancellationToken t, bool& f) -> Task<void> {
        co_await RegisterOnlyWait{t, {}};
        f = true;
    }(scope.Token(), finished));
    host.RunFrames(3);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(done.IsCompleted());
}
