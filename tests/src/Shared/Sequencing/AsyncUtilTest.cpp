/*
 * Checks a task that polls a condition: it is complete on return when the condition already holds,
 * tests again at the given interval otherwise, and fails when it gets no condition.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "src/Shared/Sequencing/AsyncUtil.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "tests/src/Shared/Sequencing/SequencingTestSupport.h"

using Quorvel::Common::Sequencing::AsyncUtil;
using SequencingTests::SequencingTest;

TEST_F(SequencingTest, ConditionAlreadyTrueYieldsTrueAtOnce) {
    auto result = AsyncUtil::CreateDefaultWaitConditionTask([] { return true; });
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_TRUE(result.Result());
}

TEST_F(SequencingTest, ConditionIsPolledAtTheWaitInterval) {
    int tests = 0;
    auto result = AsyncUtil::CreateDefaultWaitConditionTask(
        [&] {
            ++tests;
            // 2.5 falls between two polls, so the test at 2 s still fails and the wait ends at the
            // one at 3 s.
            return Engine::Time::GameTime() >= 2.5;
        },
        1.0f);
    host.RunUntil([&] { return result.IsCompleted(); });
    EXPECT_TRUE(result.Result());
    EXPECT_EQ(tests, 4);  // at 0, 1, 2 and 3 seconds
    EXPECT_NEAR(Engine::Time::GameTime(), 3.0, 1e-6);
}

TEST_F(SequencingTest, NoConditionFails) {
    auto result = AsyncUtil::CreateDefaultWaitConditionTask(nullptr);
    // The call itself does not throw: the error stays in the returned task until Result() is read.
    ASSERT_TRUE(result.IsFaulted());
    try {
        result.Result();
        FAIL();
    } catch (const Quorvel::Common::QuorvelException& e) {
        EXPECT_STREQ(e.what(), "There was a problem waiting for the completeCondition");
    }
}
