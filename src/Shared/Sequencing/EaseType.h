/*
 * Gives each easing curve a fixed number, which Easing uses as the key to find the function that
 * computes it.
 */
#pragma once
// The easing curves of tweens (Easing gives each one's function).

namespace Quorvel::Common::Utils {

// The numbers are written out, so moving a line does not change its value. In and Out forms of a
// family mirror each other.
enum class EaseType {
    Linear = 0,
    Spring = 1,
    QuadEaseIn = 2,
    QuadEaseOut = 3,
    QuadEaseInOut = 4,
    CubicEaseIn = 5,
    CubicEaseOut = 6,
    CubicEaseInOut = 7,
    QuartEaseIn = 8,
    QuartEaseOut = 9,
    QuartEaseInOut = 10,
    QuintEaseIn = 11,
    QuintEaseOut = 12,
    QuintEaseInOut = 13,
    SineEaseIn = 14,
    SineEaseOut = 15,
    SineEaseInOut = 16,
    ExpoEaseIn = 17,
    ExpoEaseOut = 18,
    ExpoEaseInOut = 19,
    CircEaseIn = 20,
    CircEaseOut = 21,
    CircEaseInOut = 22,
    BounceEaseIn = 23,
    BounceEaseOut = 24,
    BounceEaseInOut = 25,
    BackEaseIn = 26,
    BackEaseOut = 27,
    BackEaseInOut = 28,
    ElasticEaseIn = 29,
    ElasticEaseOut = 30,
    ElasticEaseInOut = 31,
};

}  // namespace Quorvel::Common::Utils
