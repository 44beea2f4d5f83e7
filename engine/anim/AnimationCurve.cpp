/*
 * Samples a keyframe curve at a given time by finding the two keys around it and blending their
 * values according to the curve's interpolation. The search relies on the keys being sorted by
 * time.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace Engine {
namespace {

PropertyValue Blend(const PropertyValue& a, const PropertyValue& b, float t) {
    // Two keys holding different kinds of value cannot be mixed, so the earlier key's value holds.
    if (a.index() != b.index()) return a;
    return std::visit(
        [&](const auto& x) -> PropertyValue {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, float>) {
                return Mathf::LerpUnclamped(x, y, t);
            } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                                 std::is_same_v<T, Color>) {
                return T::LerpUnclamped(x, y, t);
            } else {
                return x;  // bool and sprite hold
            }
        },
        a);
}

PropertyValue DefaultOf(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float:
            return 0.0f;
        case PropertyKind::Vector2:
            return Vector2{};
        case PropertyKind::Vector3:
            return Vector3{};
        case PropertyKind::Color:
            return Color{};
        case PropertyKind::Bool:
            return false;
        case PropertyKind::Sprite:
            return std::string();
    }
    return 0.0f;
}

}  // namespace

PropertyValue AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return DefaultOf(kind);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The next key is the first one strictly later than the time. The early returns above keep it
    // from being the first key or the end, so stepping back is valid. With keys at 0, 1 and 2,
    // time 1 gives the segment from 1 to 2.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float t = span > 0 ? (time - prev->time) / span : 1.0f;
    switch (interpolation) {
        case CurveInterpolation::Constant:
            return prev->value;
        case CurveInterpolation::Smooth:
            // Eases in and out: t = 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
            t = t * t * (3 - 2 * t);
            break;
        case CurveInterpolation::Linear:
            break;
    }
    return Blend(prev->value, next->value, t);
}

}  // namespace Engine
