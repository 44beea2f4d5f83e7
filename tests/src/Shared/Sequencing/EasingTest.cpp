/*
 * Checks the easing functions against a table of expected values, calling each one through
 * Easing::Get as f(start, end, t). The first test scales every table row to two ranges, so a curve
 * that ignores its start or its change fails. The other two cover input outside 0..1 and a number
 * that names no curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "src/Shared/Sequencing/Easing.h"

using Quorvel::Common::Utils::EaseType;
using Quorvel::Common::Utils::Easing;

namespace {
// Penner's equations (duration 1) in double precision, at t = 0, 0.5 and 1,
// for a unit change; the Expo curves without end cases, the Elastic ones with
// period 0.3.
struct Reference {
    EaseType ease;
    double at0, atHalf, at1;
};
// At t = 0.5 the Back and Elastic rows leave the range 0..1 on purpose, and the Expo rows miss 0
// or 1 at an end: ExpoEaseIn starts at 2^-10 = 1/1024.
const Reference kReference[] = {
    {EaseType::Linear, 0, 0.5, 1},
    {EaseType::Spring, 0, 1.0510158, 1},
    {EaseType::QuadEaseIn, 0, 0.25, 1},
    {EaseType::QuadEaseOut, 0, 0.75, 1},
    {EaseType::QuadEaseInOut, 0, 0.5, 1},
    {EaseType::CubicEaseIn, 0, 0.125, 1},
    {EaseType::CubicEaseOut, 0, 0.875, 1},
    {EaseType::CubicEaseInOut, 0, 0.5, 1},
    {EaseType::QuartEaseIn, 0, 0.0625, 1},
    {EaseType::QuartEaseOut, 0, 0.9375, 1},
    {EaseType::QuartEaseInOut, 0, 0.5, 1},
    {EaseType::QuintEaseIn, 0, 0.03125, 1},
    {EaseType::QuintEaseOut, 0, 0.96875, 1},
    {EaseType::QuintEaseInOut, 0, 0.5, 1},
    {EaseType::SineEaseIn, 0, 0.292893219, 1},
    {EaseType::SineEaseOut, 0, 0.707106781, 1},
    {EaseType::SineEaseInOut, 0, 0.5, 1},
    {EaseType::ExpoEaseIn, 1.0 / 1024, 0.03125, 1},
    {EaseType::ExpoEaseOut, 0, 0.96875, 1023.0 / 1024},
    {EaseType::ExpoEaseInOut, 0.5 / 1024, 0.5, 1 - 0.5 / 1024},
    {EaseType::CircEaseIn, 0, 0.133974596, 1},
    {EaseType::CircEaseOut, 0, 0.866025404, 1},
    {EaseType::CircEaseInOut, 0, 0.5, 1},
    {EaseType::BounceEaseIn, 0, 0.234375, 1},
    {EaseType::BounceEaseOut, 0, 0.765625, 1},
    {EaseType::BounceEaseInOut, 0, 0.5, 1},
    {EaseType::BackEaseIn, 0, -0.0876975, 1},
    {EaseType::BackEaseOut, 0, 1.0876975, 1},
    {EaseType::BackEaseInOut, 0, 0.5, 1},
    {EaseType::ElasticEaseIn, 0, -0.015625, 1},
    {EaseType::ElasticEaseOut, 0, 1.015625, 1},
    {EaseType::ElasticEaseInOut, 0, 0.5, 1},
};
}  // namespace

TEST(EasingTest, EveryCurveAtStartMiddleAndEndMatchesTheReference) {
    // A curve added to EaseType needs a row here and a new count, or it goes untested.
    ASSERT_EQ(std::size(kReference), 32u);
    // Over 0..1 and over 2..6, so both the start and the change are applied.
    for (auto [start, end] : {std::pair{0.0f, 1.0f}, std::pair{2.0f, 6.0f}}) {
        for (const auto& ref : kReference) {
            auto f = Easing::Get(ref.ease);
            // For 2..6 the change is 4, so QuadEaseIn at 0.5 must give 2 + 4 * 0.25 = 3. The
            // tolerance grows with the change, here to 8e-6, because the curves work in float.
            const double c = end - start;
            const double tolerance = 2e-6 * std::max(1.0, c);
            EXPECT_NEAR(f(start, end, 0.0f), start + c * ref.at0, tolerance)
                << static_cast<int>(ref.ease) << " t=0";
            EXPECT_NEAR(f(start, end, 0.5f), start + c * ref.atHalf, tolerance)
                << static_cast<int>(ref.ease) << " t=0.5";
            EXPECT_NEAR(f(start, end, 1.0f), start + c * ref.at1, tolerance)
                << static_cast<int>(ref.ease) << " t=1";
        }
    }
}

TEST(EasingTest, OnlyLinearAndSpringClampTheirInput) {
    EXPECT_FLOAT_EQ(Easing::Linear(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Easing::Linear(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Easing::Spring(0, 10, 2), 10);
    // Progress past 1 carries on along the parabola: 10 * 1.5 * 1.5 = 22.5.
    EXPECT_FLOAT_EQ(Easing::QuadEaseIn(0, 10, 1.5f), 22.5f);
}

TEST(EasingTest, ValueThatIsNoEaseTypeFails) {
    // Get has to throw for an unknown value, not fall back to some default curve.
    EXPECT_THROW(Easing::Get(static_cast<EaseType>(32)), std::out_of_range);
}
