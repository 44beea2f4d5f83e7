// A fault that comes back after every recovery of a MagnetGame match (every
// record says round 0) still ends in the exit within the recovery's bound.

#include "tests/src/Games/Feldcrank/MagnetMatchFixture.h"
#include "tests/src/Games/Template/ReturningFault.h"

namespace MagnetMatchTests {

TEST_F(MagnetMatchFixture, AFaultThatReturnsAfterEveryRecoveryReachesTheExitWithinTheBound) {
    TemplateMatchTests::ExpectAReturningFaultReachesTheExit(*this, "MagnetGame");
}

}  // namespace MagnetMatchTests
