/*
 * Turns a progress value into an eased number on the way from start to end. Get finds a curve in a
 * table that is built once and returns a plain function pointer, so a caller can go on using it
 * without another lookup. The curves keep no state, so calls may come in any order. Those after
 * Spring first reduce end to the distance from start, scale it by a fraction worked out from
 * value, and add start back. The InOut forms double value and join two half-size pieces at the
 * midpoint.
 */
#include "src/Shared/Sequencing/Easing.h"

#include <algorithm>
#include <cmath>

namespace Quorvel::Common::Utils {
namespace {
constexpr float kPi = 3.14159265358979323846f;
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Pow2(float e) {
    return std::pow(2.0f, e);
}
}  // namespace

const std::map<EaseType, Easing::EasingFunction>& Easing::functionMap() {
    // Built on the first call, which the language makes thread-safe for a local static. A new
    // EaseType needs a row here too: without one the code still compiles, and Get throws when that
    // curve is asked for.
    static const std::map<EaseType, EasingFunction> map = {
        {EaseType::Linear, &Easing::Linear},
        {EaseType::Spring, &Easing::Spring},
        {EaseType::QuadEaseIn, &Easing::QuadEaseIn},
        {EaseType::QuadEaseOut, &Easing::QuadEaseOut},
        {EaseType::QuadEaseInOut, &Easing::QuadEaseInOut},
        {EaseType::CubicEaseIn, &Easing::CubicEaseIn},
        {EaseType::CubicEaseOut, &Easing::CubicEaseOut},
        {EaseType::CubicEaseInOut, &Easing::CubicEaseInOut},
        {EaseType::QuartEaseIn, &Easing::QuartEaseIn},
        {EaseType::QuartEaseOut, &Easing::QuartEaseOut},
        {EaseType::QuartEaseInOut, &Easing::QuartEaseInOut},
        {EaseType::QuintEaseIn, &Easing::QuintEaseIn},
        {EaseType::QuintEaseOut, &Easing::QuintEaseOut},
        {EaseType::QuintEaseInOut, &Easing::QuintEaseInOut},
        {EaseType::SineEaseIn, &Easing::SineEaseIn},
        {EaseType::SineEaseOut, &Easing::SineEaseOut},
        {EaseType::SineEaseInOut, &Easing::SineEaseInOut},
        {EaseType::ExpoEaseIn, &Easing::ExpoEaseIn},
        {EaseType::ExpoEaseOut, &Easing::ExpoEaseOut},
        {EaseType::ExpoEaseInOut, &Easing::ExpoEaseInOut},
        {EaseType::CircEaseIn, &Easing::CircEaseIn},
        {EaseType::CircEaseOut, &Easing::CircEaseOut},
        {EaseType::CircEaseInOut, &Easing::CircEaseInOut},
        {EaseType::BounceEaseIn, &Easing::BounceEaseIn},
        {EaseType::BounceEaseOut, &Easing::BounceEaseOut},
        {EaseType::BounceEaseInOut, &Easing::BounceEaseInOut},
        {EaseType::BackEaseIn, &Easing::BackEaseIn},
        {EaseType::BackEaseOut, &Easing::BackEaseOut},
        {EaseType::BackEaseInOut, &Easing::BackEaseInOut},
        {EaseType::ElasticEaseIn, &Easing::ElasticEaseIn},
        {EaseType::ElasticEaseOut, &Easing::ElasticEaseOut},
        {EaseType::ElasticEaseInOut, &Easing::ElasticEaseInOut},
    };
    return map;
}

Easing::EasingFunction Easing::Get(EaseType easeType) {
    return functionMap().at(easeType);
}

float Easing::Linear(float start, float end, float value) {
    value = Clamp01(value);
    return start + (end - start) * value;
}

float Easing::Spring(float start, float end, float value) {
    value = Clamp01(value);
    // The sine swings faster as value grows, while the power of 1 - value fades it out. At 0 the
    // sum is 0 and at 1 it is 1, so both ends are met. The clamp also keeps the power's base from
    // going negative, which would give NaN.
    value = (std::sin(value * kPi * (0.2f + 2.5f * value * value * value)) * std::pow(1.0f - value, 2.2f) +
             value) *
            (1.0f + (1.2f * (1.0f - value)));
    return start + (end - start) * value;
}

float Easing::QuadEaseIn(float start, float end, float value) {
    // From here on end is the distance to cover, no longer the target. From 10 to 30 at 0.5 the
    // distance is 20, and 20 * 0.25 + 10 gives 15.
    end -= start;
    return end * value * value + start;
}

float Easing::QuadEaseOut(float start, float end, float value) {
    end -= start;
    return -end * value * (value - 2) + start;
}

float Easing::QuadEaseInOut(float start, float end, float value) {
    value *= 2;
    end -= start;
    if (value < 1) return end / 2 * value * value + start;
    // The second half runs 0..1 again on an upside-down parabola. At 0.75 value becomes 0.5 and
    // the result is 0.875 of the distance; at the join both pieces give one half.
    value--;
    return -end / 2 * (value * (value - 2) - 1) + start;
}

float Easing::CubicEaseIn(float start, float end, float value) {
    end -= start;
    return end * value * value * value + start;
}

float Easing::CubicEaseOut(float start, float end, float value) {
    // Shifts value to -1..0, where the cube rises from -1 to 0; adding 1 makes that 0..1. At 0.5
    // this gives 0.875.
    value--;
    end -= start;
    return end * (value * value * value + 1) + start;
}

float Easing::CubicEaseInOut(float start, float end, float value) {
    value *= 2;
    end -= start;
    if (value < 1) return end / 2 * value * value * value + start;
    value -= 2;
    return end / 2 * (value * value * value + 2) + start;
}

float Easing::QuartEaseIn(float start, float end, float value) {
    end -= start;
    return end * value * value * value * value + start;
}

float Easing::QuartEaseOut(float start, float end, float value) {
    value--;
    end -= start;
    // An even power loses the sign of the shifted value, so the fraction is 1 minus the power,
    // where the odd-power curves add 1. At 0.5 it is 0.9375.
    return -end * (value * value * value * value - 1) + start;
}

float Easing::QuartEaseInOut(float start, float end, float value) {
    value *= 2;
    end -= start;
    if (value < 1) return end / 2 * value * value * value * value + start;
    value -= 2;
    return -end / 2 * (value * value * value * value - 2) + start;
}

float Easing::QuintEaseIn(float start, float end, float value) {
    end -= start;
    return end * value * value * value * value * value + start;
}

float Easing::QuintEaseOut(float start, float end, float value) {
    value--;
    end -= start;
    return end * (value * value * value * value * value + 1) + start;
}

float Easing::QuintEaseInOut(float start, float end, float value) {
    value *= 2;
    end -= start;
    if (value < 1) return end / 2 * value * value * value * value * value + start;
    value -= 2;
    return end / 2 * (value * value * value * value * value + 2) + start;
}

float Easing::SineEaseIn(float start, float end, float value) {
    end -= start;
    return -end * std::cos(value * (kPi / 2)) + end + start;
}

float Easing::SineEaseOut(float start, float end, float value) {
    end -= start;
    return end * std::sin(value * (kPi / 2)) + start;
}

float Easing::SineEaseInOut(float start, float end, float value) {
    end -= start;
    return -end / 2 * (std::cos(kPi * value) - 1) + start;
}

float Easing::ExpoEaseIn(float start, float end, float value) {
    end -= start;
    return end * Pow2(10 * (value - 1)) + start;
}

float Easing::ExpoEaseOut(float start, float end, float value) {
    end -= start;
    return end * (-Pow2(-10 * value) + 1) + start;
}

float Easing::ExpoEaseInOut(float start, float end, float value) {
    value *= 2;
    end -= start;
    if (value < 1) return end / 2 * Pow2(10 * (value - 1)) + start;
    value--;
    // The halves meet at exactly one half, but the ends miss by 1/2048 of the distance, half the
    // gap of the single Expo curves.
    return end / 2 * (-Pow2(-10 * value) + 2) + start;
}

float Easing::CircEaseIn(float start, float end, float value) {
    end -= start;
    // A quarter circle: value beyond 1 makes the root's argument negative and the result NaN.
    return -end * (std::sqrt(1 - value * value) - 1) + start;
}

float Easing::CircEaseOut(float start, float end, float value) {
    value--;
    end -= start;
    return end * std::sqrt(1 - value * value) + start;
}

float Easing::CircEaseInOut(float start, float end, float value) {
    value *= 2;
    end -= start;
    if (value < 1) return -end / 2 * (std::sqrt(1 - value * value) - 1) + start;
    value -= 2;
    return end / 2 * (std::sqrt(1 - value * value) + 1) + start;
}

float Easing::BounceEaseIn(float start, float end, float value) {
    end -= start;
    // BounceEaseOut played backwards. It gets 0 as its start because end is already a distance;
    // start is added only once, here.
    return end - BounceEaseOut(0, end, 1 - value) + start;
}

float Easing::BounceEaseOut(float start, float end, float value) {
    end -= start;
    // Four parabolas, each 7.5625 (2.75 squared) times a square. This one reaches the target at
    // 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and return to it. At 0.5 the second
    // gives about 0.7656.
    if (value < (1 / 2.75f)) return end * (7.5625f * value * value) + start;
    if (value < (2 / 2.75f)) {
        value -= (1.5f / 2.75f);
        return end * (7.5625f * value * value + .75f) + start;
    }
    if (static_cast<double>(value) < (2.5 / 2.75)) {
        value -= (2.25f / 2.75f);
        return end * (7.5625f * value * value + .9375f) + start;
    }
    value -= (2.625f / 2.75f);
    return end * (7.5625f * value * value + .984375f) + start;
}

float Easing::BounceEaseInOut(float start, float end, float value) {
    end -= start;
    float d = 1.0f;
    // Each half runs a whole bounce curve at half height. At 0.25 BounceEaseIn(0.5) is about
    // 0.2344, so the result is about 0.1172 of the distance.
    if (value < d / 2) return BounceEaseIn(0, end, value * 2) * 0.5f + start;
    return BounceEaseOut(0, end, value * 2 - d) * 0.5f + end * 0.5f + start;
}

float Easing::BackEaseIn(float start, float end, float value) {
    end -= start;
    value /= 1;
    float s = 1.70158f;
    // The bracket is negative until value passes s / (s + 1), about 0.63, so the curve first backs
    // away from the target, by about 10% of the distance at most.
    return end * value * value * ((s + 1) * value - s) + start;
}

float Easing::BackEaseOut(float start, float end, float value) {
    float s = 1.70158f;
    end -= start;
    value = value - 1;
    return end * (value * value * ((s + 1) * value + s) + 1) + start;
}

float Easing::BackEaseInOut(float start, float end, float value) {
    float s = 1.70158f;
    end -= start;
    value /= .5f;
    // Each half is scaled by one half, which would also halve the pull-back; the larger s brings
    // it back to about 10%.
    s *= 1.525f;
    if (value < 1) return end / 2 * (value * value * (((s) + 1) * value - s)) + start;
    value -= 2;
    return end / 2 * (value * value * (((s) + 1) * value + s) + 2) + start;
}

float Easing::ElasticEaseIn(float start, float end, float value) {
    end -= start;
    const float d = 1.0f;
    const float p = d * .3f;
    // A quarter of the period p. This shift puts the sine at -1 when the shifted value is 0, so
    // the curve meets the target there.
    const float s = p / 4;
    // Without this return the formula would give start minus 1/2048 of the distance at 0.
    if (value == 0) return start;
    if ((value /= d) == 1) return start + end;
    value -= 1;
    return -(end * Pow2(10 * value) * std::sin((value * d - s) * (2 * kPi) / p)) + start;
}

float Easing::ElasticEaseOut(float start, float end, float value) {
    end -= start;
    const float d = 1.0f;
    const float p = d * .3f;
    const float s = p / 4;
    if (value == 0) return start;
    // Here the formula would end 1/2048 of the distance past the target, so 1 returns the exact
    // end.
    if ((value /= d) == 1) return start + end;
    return end * Pow2(-10 * value) * std::sin((value * d - s) * (2 * kPi) / p) + end + start;
}

float Easing::ElasticEaseInOut(float start, float end, float value) {
    end -= start;
    const float d = 1.0f;
    const float p = d * .3f;
    const float s = p / 4;
    if (value == 0) return start;
    // The division doubles value in place to 0..2, so the end is tested against 2; the next step
    // centres it on the midpoint.
    if ((value /= d / 2) == 2) return start + end;
    value -= 1;
    if (value < 0)
        return -0.5f * (end * Pow2(10 * value) * std::sin((value * d - s) * (2 * kPi) / p)) + start;
    return end * Pow2(-10 * value) * std::sin((value * d - s) * (2 * kPi) / p) * 0.5f + end + start;
}

}  // namespace Quorvel::Common::Utils
