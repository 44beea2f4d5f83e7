// Engine::InlineFunction: callables up to its inline size are kept in place
// (storing and copying one allocates nothing), larger ones on the heap, and
// either way it behaves as std::function does: copies are independent,
// a moved-from wrapper is empty, an empty one throws when called, and each
// callable is destroyed exactly once.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/InlineFunction.h"
#define ALLOCATION_COUNTER_USE_ONLY  // the counter is defined in WarmTaskTest.cpp
#include "support/AllocationCounter.h"

using Engine::InlineFunction;

namespace {

using Fn = InlineFunction<int(int)>;

// A capture of two shared handles (as a lambda holding two weak refs) and a
// count of its own, which its copies carry on separately.
struct Small {
    std::shared_ptr<int> a, b;
    int calls = 0;
    int operator()(int x) { return x + *a + ++calls; }
};
// Past the inline size.
struct Large {
    std::shared_ptr<int> a;
    std::array<char, 96> padding{};
    int calls = 0;
    int operator()(int x) { return x + *a + ++calls; }
};

}  // namespace

TEST(InlineFunction, KeepsSmallCallablesInPlaceAndLargeOnesOnTheHeapWithTheSameCopyAndMoveSemantics) {
    auto held = std::make_shared<int>(10);
    const struct {
        const char* what;
        Fn (*make)(const std::shared_ptr<int>&);
        bool inlined;
    } cases[] = {
        {"two shared handles",
         [](const std::shared_ptr<int>& h) {
             return Fn(Small{h, h});
         },
         true},
        {"a large capture", [](const std::shared_ptr<int>& h) { return Fn(Large{h}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Fn f = c.make(held);
            EXPECT_EQ(f.IsInline(), c.inlined);
            EXPECT_EQ(f(1), 12);
            AllocationCounter::Start();
            Fn copy = f;
            const long copyMade = AllocationCounter::Stop();
            EXPECT_EQ(copyMade, c.inlined ? 0 : 1) << "a copy allocates only off the inline room";
            EXPECT_EQ(copy(1), 13) << "the copy carries the state it was copied with";
            EXPECT_EQ(f(1), 13) << "and goes on apart from the original";
            AllocationCounter::Start();
            Fn moved = std::move(f);
            EXPECT_EQ(AllocationCounter::Stop(), 0) << "a move never allocates";
            EXPECT_FALSE(f);  // NOLINT: moved-from is empty, as std::function's
            EXPECT_EQ(moved(1), 14);
            copy = moved;
            EXPECT_EQ(copy(1), 15);
            copy = nullptr;
            EXPECT_TRUE(copy == nullptr);
            EXPECT_EQ(held.use_count(), c.inlined ? 3 : 2) << "only `moved` holds the capture now";
        }
        EXPECT_EQ(held.use_count(), 1) << "every capture was destroyed once";
    }
}

TEST(InlineFunction, IsEmptyWhenMadeFromNothingAndThrowsWhenCalledEmpty) {
    int (*none)(int) = nullptr;
    const struct {
        const char* what;
        Fn f;
    } cases[] = {
        {"default", Fn()},
        {"nullptr", Fn(nullptr)},
        {"a null function pointer", Fn(none)},
        {"an empty std::function", Fn(std::function<int(int)>())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.f);
        EXPECT_THROW(c.f(1), std::bad_function_call);
    }
    Fn plain = [](int x) { return x * 2; };
    EXPECT_EQ(plain(4), 8);
    Fn fromFunction = std::function<int(int)>([](int x) { return x + 1; });
    EXPECT_EQ(fromFunction(4), 5);
}
