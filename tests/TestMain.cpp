// The main of every test executable: sets the environment the tests expect
// (unless the caller set it already), then runs GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QUORVEL_ASSETS", QUORVEL_TEST_ASSETS_DIR, 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
