/*
 * Converts slice indices to turn angles and angles back to slices, where a negative angle has to
 * go through Normalised before either lookup.
 */
#include "src/Shared/Components/Wheels/WheelAngles.h"

#include <cmath>

namespace Quorvel::Common::Components::WheelAngles {

namespace {

// floor(x mod n) for x >= 0, kept inside 0..n-1 against float rounding.
int WrappedFloor(float x, int count) {
    int i = static_cast<int>(std::floor(std::fmod(x, static_cast<float>(count))));
    if (i < 0) i += count;
    return i >= count ? 0 : i;
}

}  // namespace

float LandingTurn(int index, int count, int numberOfSpins, bool clockwise) {
    // Slice 2 of 8 with 3 extra turns gives 90 + 1080 = 1170, or 90 - 360 - 1080 = -1350 the other
    // way; both rest at 90.
    float target = (360.0f / static_cast<float>(count)) * static_cast<float>(index);
    if (!clockwise) target -= 360.0f;
    return target + static_cast<float>(numberOfSpins) * (clockwise ? 360.0f : -360.0f);
}

float Normalised(float angle) {
    if (angle >= 0) return angle;
    // For -90 this adds one turn and gives 270.
    return angle + std::ceil(angle / -360.0f) * 360.0f;
}

int SliceUnderPointer(float angle, int count) {
    if (count <= 0) return -1;
    const float step = 360.0f / static_cast<float>(count);
    // The half step centres the ranges: with 8 slices, 350 degrees gives 8.28, which wraps to
    // slice 0.
    return WrappedFloor((angle + step / 2) / step, count);
}

int TickSlice(float angle, int count) {
    if (count <= 0) return -1;
    const float step = 360.0f / static_cast<float>(count);
    return WrappedFloor(angle / step, count);
}

}  // namespace Quorvel::Common::Components::WheelAngles
