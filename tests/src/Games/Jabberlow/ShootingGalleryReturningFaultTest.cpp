// A fault that comes back after every recovery of a ShootingGalleryGame match (every
// record says round 0) still ends in the exit within the recovery's bound.

#include "tests/src/Games/Jabberlow/ShootingGalleryMatchFixture.h"
#include "tests/src/Games/Template/ReturningFault.h"

namespace ShootingGalleryTests {

TEST_F(ShootingGalleryMatchFixture, AFaultThatReturnsAfterEveryRecoveryReachesTheExitWithinTheBound) {
    TemplateMatchTests::ExpectAReturningFaultReachesTheExit(*this, "ShootingGalleryGame");
}

}  // namespace ShootingGalleryTests
