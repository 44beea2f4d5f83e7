/*
 * Works out how long a clip lasts when no explicit length is set, counting its events too.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Engine {

float AnimationClip::Length() const {
    if (length > 0) return length;
    float last = 0;
    for (auto& c : curves) last = std::max(last, c.curve.Duration());
    for (auto& e : events) last = std::max(last, e.time);
    return last > 0 ? last : 1.0f;
}

}  // namespace Engine
