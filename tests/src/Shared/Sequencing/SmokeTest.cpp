/*
 * Starts an immediate task and checks that its callback waits for the host's next frame instead of
 * running inside the call.
 */
#include <gtest/gtest.h>

#include "engine/core/TestHost.h"
#include "src/Shared/Sequencing/Tasks.h"

using namespace Quorvel::Common::Sequencing;

TEST(SmokeTest, ImmediateCompletesNextPass) {
    Engine::TestHost host;
    bool done = false;
    Tasks::Immediate()->Then([&] { done = true; });
    EXPECT_FALSE(done);
    host.RunFrames(1);
    EXPECT_TRUE(done);
}
