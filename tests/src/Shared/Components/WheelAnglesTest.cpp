// The landing maths of the prize wheel: the whole turn for a slice, and the
// slice under the pointer once the turn is brought to 0..360.

#include <gtest/gtest.h>

#include "src/Shared/Components/Wheels/WheelAngles.h"

using namespace Quorvel::Common::Components;

TEST(WheelAnglesTest, EveryLandingEndsWithItsSliceUnderThePointer) {
    struct Row {
        int index, count, spins;
        bool clockwise;
        float turn;
    } rows[] = {
        {4, 8, 3, false, 180 - 360 - 1080},
        {0, 8, 3, false, -360 - 1080},
        {4, 8, 3, true, 180 + 1080},
        {0, 1, 3, false, -1440},
        {6, 7, 3, false, 6 * 360.0f / 7 - 360 - 1080},
        {2, 6, 0, true, 120},
        {5, 6, 2, false, 300 - 360 - 720},
        {8, 9, 3, true, 320 + 1080},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "slice " << r.index << " of " << r.count
                                          << (r.clockwise ? " positive" : " negative"));
        const float turn = WheelAngles::LandingTurn(r.index, r.count, r.spins, r.clockwise);
        EXPECT_FLOAT_EQ(turn, r.turn);
        const float rest = WheelAngles::Normalised(turn);
        // Negative turns come back to 0..360; positive ones stay as they are.
        EXPECT_GE(rest, 0.0f);
        if (!r.clockwise) {
            EXPECT_LT(rest, 360.0f);
        }
        EXPECT_EQ(WheelAngles::SliceUnderPointer(rest, r.count), r.index);
    }
}

TEST(WheelAnglesTest, TextFollowsSliceCentresAndTicksFallOnBoundaries) {
    // Eight slices of 45 degrees: the text switches at 22.5, the tick at 45.
    struct Row {
        float angle;
        int text, tick;
    } rows[] = {{0, 0, 0}, {22, 0, 0}, {23, 1, 0}, {44.9f, 1, 0}, {45, 1, 1}, {350, 0, 7}, {359.9f, 0, 7}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.angle);
        EXPECT_EQ(WheelAngles::SliceUnderPointer(r.angle, 8), r.text);
        EXPECT_EQ(WheelAngles::TickSlice(r.angle, 8), r.tick);
    }
    EXPECT_FLOAT_EQ(WheelAngles::Normalised(-1260), 180);
    EXPECT_FLOAT_EQ(WheelAngles::Normalised(-360), 0);
    EXPECT_FLOAT_EQ(WheelAngles::Normalised(725), 725);
    // No slices: nothing is under the pointer, and nothing fails.
    EXPECT_EQ(WheelAngles::SliceUnderPointer(10, 0), -1);
    EXPECT_EQ(WheelAngles::TickSlice(10, 0), -1);
}
