#pragma once
// Engine::AnimationClip: curves that key properties of an object tree over
// time, and events that call a named function at a clip time.
//
// A curve's target is relative to the animator's object: `path` is empty for
// the object itself, else a '/'-separated path of child names; together with
// `componentType` and `property` it names a PropertyBindings accessor.

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace Engine {

struct CurveBinding {
    std::string path;
    std::string componentType;
    std::string property;
    AnimationCurve curve;
};

// Fired when the clip's time passes `time` (once per loop of a looping clip).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    // Seconds of one cycle; 0 means the time of the clip's last key (and a
    // clip without keys then lasts 1 second, as an empty state does).
    float length = 0;
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;

    float Length() const;
};

}  // namespace Engine
