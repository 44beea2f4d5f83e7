#pragma once
// A scroll back and forth over a range, a fixed step a frame, as the warm
// scrolling tests move their lists.

namespace Quorvel::TestSupport {

struct BackAndForth {
    float step;   // how far a frame moves
    float range;  // from 0 to here and back
    float offset = 0;
    float direction = 1;

    // The offset of the next frame: a step on, turning back at either end.
    float Next() {
        offset += step * direction;
        if (offset > range || offset < 0) {
            direction = -direction;
            offset += 2 * step * direction;
        }
        return offset;
    }
    // Frames enough to pass every offset of the range, both ways.
    int Pass() const { return static_cast<int>(2 * range / step) + 4; }
};

}  // namespace Quorvel::TestSupport
