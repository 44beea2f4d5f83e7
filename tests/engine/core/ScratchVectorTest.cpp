// A scratch vector comes back to the next borrower emptied with its
// capacity, nested borrows get buffers of their own, and the pool keeps
// only a bounded number of buffers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ScratchVector.h"

using Engine::ScratchVector;

namespace {

// An element type of its own, so no other test's borrows share its pool.
struct Item {
    std::shared_ptr<int> held;
};

TEST(ScratchVector, ABorrowedBufferReturnsEmptyWithItsCapacityAndNestedBorrowsAreApart) {
    auto counted = std::make_shared<int>(7);
    {
        ScratchVector<Item> outer;
        for (int i = 0; i < 100; ++i) outer->push_back({counted});
        {
            ScratchVector<Item> inner;
            EXPECT_TRUE(inner->empty()) << "a nested borrow does not see the outer one's items";
            inner->push_back({counted});
            EXPECT_EQ(outer->size(), 100u);
        }
        EXPECT_EQ(outer->size(), 100u);
        EXPECT_EQ(counted.use_count(), 101);
    }
    EXPECT_EQ(counted.use_count(), 1) << "the items went when their buffer was given back";
    ScratchVector<Item> again;
    EXPECT_TRUE(again->empty());
    // The last buffer given back (the outer one, 100 items) is the first lent.
    EXPECT_GE(again->capacity(), 100u);
}

TEST(ScratchVector, ThePoolKeepsABoundedNumberOfBuffers) {
    {
        std::vector<std::unique_ptr<ScratchVector<std::string>>> many;
        for (std::size_t i = 0; i < ScratchVector<std::string>::KEPT + 5; ++i)
            many.push_back(std::make_unique<ScratchVector<std::string>>());
    }
    EXPECT_EQ(ScratchVector<std::string>::PooledCount(), ScratchVector<std::string>::KEPT);
}

}  // namespace
