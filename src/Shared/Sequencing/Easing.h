#pragma once
// Easing: the 32 curves named by EaseType, each a function (start, end,
// value) -> float in single precision. Rows 2 to 31 are Penner's equations
// with duration 1 (value normally 0..1). Only Linear and Spring clamp the
// value; Spring, Back and Elastic leave the range start..end on the way.
// The Expo curves have no special case at their ends: ExpoEaseIn starts at
// start + c/1024 and ExpoEaseOut ends at start + c * 1023/1024.

#include <map>

#include "src/Shared/Sequencing/EaseType.h"

namespace Quorvel::Common::Utils {

class Easing {
public:
    using EasingFunction = float (*)(float start, float end, float value);

    // The curve of `easeType`; throws std::out_of_range for a value that is
    // not an EaseType.
    static EasingFunction Get(EaseType easeType);

    static float Linear(float start, float end, float value);
    static float Spring(float start, float end, float value);
    static float QuadEaseIn(float start, float end, float value);
    static float QuadEaseOut(float start, float end, float value);
    static float QuadEaseInOut(float start, float end, float value);
    static float CubicEaseIn(float start, float end, float value);
    static float CubicEaseOut(float start, float end, float value);
    static float CubicEaseInOut(float start, float end, float value);
    static float QuartEaseIn(float start, float end, float value);
    static float QuartEaseOut(float start, float end, float value);
    static float QuartEaseInOut(float start, float end, float value);
    static float QuintEaseIn(float start, float end, float value);
    static float QuintEaseOut(float start, float end, float value);
    static float QuintEaseInOut(float start, float end, float value);
    static float SineEaseIn(float start, float end, float value);
    static float SineEaseOut(float start, float end, float value);
    static float SineEaseInOut(float start, float end, float value);
    static float ExpoEaseIn(float start, float end, float value);
    static float ExpoEaseOut(float start, float end, float value);
    static float ExpoEaseInOut(float start, float end, float value);
    static float CircEaseIn(float start, float end, float value);
    static float CircEaseOut(float start, float end, float value);
    static float CircEaseInOut(float start, float end, float value);
    static float BounceEaseIn(float start, float end, float value);
    static float BounceEaseOut(float start, float end, float value);
    static float BounceEaseInOut(float start, float end, float value);
    static float BackEaseIn(float start, float end, float value);
    static float BackEaseOut(float start, float end, float value);
    static float BackEaseInOut(float start, float end, float value);
    static float ElasticEaseIn(float start, float end, float value);
    static float ElasticEaseOut(float start, float end, float value);
    static float ElasticEaseInOut(float start, float end, float value);

private:
    static const std::map<EaseType, EasingFunction>& functionMap();
};

}  // namespace Quorvel::Common::Utils
