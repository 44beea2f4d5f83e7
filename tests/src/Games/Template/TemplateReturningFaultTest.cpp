// A fault that comes back after every recovery of a TemplateGame match (every
// record says round 0) still ends in the exit within the recovery's bound.

#include "tests/src/Games/Template/ReturningFault.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace TemplateMatchTests {

TEST_F(TemplateMatchFixture, AFaultThatReturnsAfterEveryRecoveryReachesTheExitWithinTheBound) {
    TemplateMatchTests::ExpectAReturningFaultReachesTheExit(*this, "TemplateGame");
}

}  // namespace TemplateMatchTests
