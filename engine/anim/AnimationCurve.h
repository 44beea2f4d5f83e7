#pragma once
// Engine::AnimationCurve: keyframes of one property's value over a clip's
// time. Float, vector and colour curves interpolate between keys (linear,
// smooth: ease in and out within each segment, or constant: hold the earlier
// key); bool and sprite curves always hold the earlier key. Before the first
// key the curve reads the first key's value, after the last the last key's.

#include <vector>

#include "engine/anim/PropertyBindings.h"

namespace Engine {

enum class CurveInterpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0;
    PropertyValue value;
};

class AnimationCurve {
public:
    PropertyKind kind = PropertyKind::Float;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys;  // ordered by time

    // Keys must hold values of `kind`; an empty curve reads a default value.
    PropertyValue Evaluate(float time) const;
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

}  // namespace Engine
