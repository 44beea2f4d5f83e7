// The string recycler keeps the room of strings that died, within its
// bounds, and hands it to the next string that needs as much; room given
// back on another thread serves the thread that asks next.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/StringRecycler.h"
#define ALLOCATION_COUNTER_USE_ONLY  // the counter is defined in WarmTaskTest.cpp
#include "support/AllocationCounter.h"

using Engine::StringRecycler;

namespace {

// Leaves the recycler empty before and after each test.
class StringRecyclerTest : public ::testing::Test {
protected:
    StringRecyclerTest() { StringRecycler::Clear(); }
    ~StringRecyclerTest() override { StringRecycler::Clear(); }
};

std::string WithRoom(std::size_t room) {
    std::string s;
    s.reserve(room);
    s.assign(room / 2, 'x');
    return s;
}

}  // namespace

TEST_F(StringRecyclerTest, KeptRoomServesTheNextStringWithoutTheHeap) {
    StringRecycler::Give(WithRoom(100));
    StringRecycler::Give(WithRoom(40));
    ASSERT_EQ(StringRecycler::KeptCount(), 2u);

    AllocationCounter::Start();
    std::string url = StringRecycler::Take(30);  // the smallest room that is large enough
    url += "http://127.0.0.1:8080/v1/games";
    std::string copy = StringRecycler::Copy(std::string_view(url).substr(0, 21));
    const long made = AllocationCounter::Stop();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(StringRecycler::KeptCount(), 0u);
    EXPECT_GE(url.capacity(), 40u);
    EXPECT_LT(url.capacity(), 100u);
    EXPECT_EQ(copy, "http://127.0.0.1:8080");

    // A string asks for more room than any kept: a new one, the kept stay.
    StringRecycler::Give(std::move(url));
    EXPECT_TRUE(url.empty());
    std::string big = StringRecycler::Take(500);
    EXPECT_GE(big.capacity(), 500u);
    EXPECT_TRUE(big.empty());
    EXPECT_EQ(StringRecycler::KeptCount(), 1u);
}

TEST_F(StringRecyclerTest, KeepsWithinItsBounds) {
    struct Case {
        const char* name;
        std::size_t room;    // of each string given
        std::size_t given;   // how many
        std::size_t kept;    // how many stay
    } cases[] = {
        {"texts in the string itself have no room to keep", 10, 4, 0},
        {"beyond the count", 64, StringRecycler::MAX_KEPT_COUNT + 20, StringRecycler::MAX_KEPT_COUNT},
        {"beyond the bytes", 4000, 40, StringRecycler::MAX_KEPT_BYTES / 4000},
        {"a string larger than any kept", StringRecycler::MAX_KEPT_STRING + 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringRecycler::Clear();
        for (std::size_t i = 0; i < c.given; ++i) StringRecycler::Give(WithRoom(c.room));
        EXPECT_EQ(StringRecycler::KeptCount(), c.kept);
        EXPECT_LE(StringRecycler::KeptCount(), StringRecycler::MAX_KEPT_COUNT);
        EXPECT_LE(StringRecycler::KeptBytes(), StringRecycler::MAX_KEPT_BYTES);
        if (c.kept > 0) EXPECT_GE(StringRecycler::KeptBytes(), c.kept * c.room);
    }
}

TEST_F(StringRecyclerTest, RoomGivenBackOnOtherThreadsServesThisOne) {
    // Strings made here die on other threads, all at once: their room comes
    // back whole, and this thread takes it again.
    constexpr int kThreads = 4, kEach = 8;
    std::vector<std::vector<std::string>> batches(kThreads);
    for (auto& batch : batches)
        for (int i = 0; i < kEach; ++i) batch.push_back(WithRoom(200));
    std::vector<std::thread> threads;
    for (auto& batch : batches)
        threads.emplace_back([&batch] {
            for (auto& s : batch) {
                StringRecycler::Give(std::move(s));
                // Each thread also takes and gives while the others do.
                std::string t = StringRecycler::Take(150);
                t.assign(150, 'y');
                StringRecycler::Give(std::move(t));
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(StringRecycler::KeptCount(), static_cast<std::size_t>(kThreads * kEach));

    AllocationCounter::Start();
    for (int i = 0; i < kThreads * kEach; ++i) {
        std::string s = StringRecycler::Take(150);
        s.assign(150, 'z');
        EXPECT_EQ(s.size(), 150u);
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}
