// A fault that comes back after every recovery of a OmbritGame match (every
// record says round 0) still ends in the exit within the recovery's bound.

#include "tests/src/Games/Ombrith/OmbrithMatchFixture.h"
#include "tests/src/Games/Template/ReturningFault.h"

namespace OmbrithMatchTests {

TEST_F(OmbrithMatchFixture, AFaultThatReturnsAfterEveryRecoveryReachesTheExitWithinTheBound) {
    TemplateMatchTests::ExpectAReturningFaultReachesTheExit(*this, "OmbritGame");
}

}  // namespace OmbrithMatchTests
