// A fault that comes back after every recovery of a AsteroidGame match (every
// record says round 0) still ends in the exit within the recovery's bound.

#include "tests/src/Games/Drellion/AsteroidMatchFixture.h"
#include "tests/src/Games/Template/ReturningFault.h"

namespace AsteroidMatchTests {

TEST_F(AsteroidMatchFixture, AFaultThatReturnsAfterEveryRecoveryReachesTheExitWithinTheBound) {
    TemplateMatchTests::ExpectAReturningFaultReachesTheExit(*this, "AsteroidGame");
}

}  // namespace AsteroidMatchTests
