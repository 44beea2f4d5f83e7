#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/core/TestHost.h"

using namespace Engine;

TEST(CancellationTest, CallbackMayDestroyItsOwnSource) {
    auto source = std::make_unique<CancellationTokenSource>();
    int calls = 0;
    // Only the registrations refer to the state: nothing else keeps it.
    auto first = source->Token().Register([&] {
        ++calls;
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
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTest, WaitsAfterAFailingCallbackStillEnd) {
    TestHost host;
    CancellationTokenSource source;
    auto failing = source.Token().Register([] { throw std::runtime_error("bad callback"); });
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
    auto good = outer.Token().Register([&] { ++after; });
    try {
        outer.Cancel();
        FAIL() << "expected the linked failure";
    } catch (const AggregateException& e) {
        ASSERT_EQ(e.InnerExceptions().size(), 1u);
        EXPECT_THROW(std::rethrow_exception(e.InnerExceptions()[0]), std::runtime_error);
    }
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(linked.IsCancellationRequested());
}
